#pragma once

#include <QObject>
#include <QString>

// The print settings that several windows edit and the print run reads: the copies of each
// waybill, the vertical scale, the waybill printer and its offsets. The windows that edit them
// show this value and write it back; the run reads it and never a window's box.
//
// Texts are kept as the user typed them: the run checks them when it starts.
//
// - copies: the waybill menu's copies box; "1" at start, and again after each waybill printed.
// - height scale: the print-item panel's scale box; "1.00" until the start-up reads the font
//   settings file (data/set/Print_set_fh_font.dat), which the panel and the offset adjustment
//   write.
// - waybill printer and offsets: the printer named in data/set/Print_kd_default.dat ("" without
//   it) and its offsets in twips from its offsets file ("" each when the file is missing or its
//   line holds no offsets). They are read on first use and again after `unload()` (the printer
//   dialog's close); reading or setting them loads them first.
class PrintOptions : public QObject
{
    Q_OBJECT
public:
    explicit PrintOptions(QObject *parent = nullptr);

    QString copies() const { return m_copies; }
    void setCopies(const QString &text);
    // Copies a run can print: a whole number from 1 (to 32767), blanks around it allowed, as the
    // waybill menu's own entry asks.
    static bool isCopies(const QString &text);

    QString heightScale() const { return m_heightScale; }
    void setHeightScale(const QString &text);

    QString waybillPrinter();
    void setWaybillPrinter(const QString &name);
    QString offsetUp();
    QString offsetLeft();
    void setOffsets(const QString &up, const QString &left);

    // Reads the waybill printer and its offsets when they are not read yet.
    void ensureLoaded();
    // Reads the waybill printer and its offsets from the files now.
    void load();
    // Reads the current waybill printer's offsets from its offsets file now.
    void loadOffsets();
    // The next use reads the files again.
    void unload() { m_loaded = false; }
    bool isLoaded() const { return m_loaded; }

signals:
    // Every set and load says so, even when the text stays the same.
    void copiesChanged(const QString &text);
    void heightScaleChanged(const QString &text);
    void waybillPrinterChanged(const QString &name);
    void offsetsChanged();

private:
    QString m_copies = QStringLiteral("1");
    QString m_heightScale = QStringLiteral("1.00");
    QString m_waybillPrinter;
    QString m_up;
    QString m_left;
    bool m_loaded = false;
};
