/*
 * Holds the print settings as typed text and reads the waybill printer and its offsets from files
 * on demand. Copies and height scale are plain values that windows set. The printer and offsets
 * load on their first get or set through ensureLoaded, which calls load once until unload clears
 * the flag. load reads the printer name and then has loadOffsets read that printer's offsets file,
 * so the offsets always belong to the printer just read.
 */
#include "printing/PrintOptions.h"

#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "printing/OffsetsFile.h"

#include <QFile>
#include <QRegularExpression>

PrintOptions::PrintOptions(QObject *parent)
    : QObject(parent)
{}

void PrintOptions::setCopies(const QString &text)
{
    m_copies = text;
    emit copiesChanged(m_copies);
}

bool PrintOptions::isCopies(const QString &text)
{
    // At most five digits, so toInt cannot overflow before the range check; e.g. " 12 " trims to
    // "12" and passes, while "0" and "40000" fail the range.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString t = Vb::Trim(text);
    if (!digits.match(t).hasMatch())
        return false;
    const int n = t.toInt();
    return n >= 1 && n <= 32767;
}

void PrintOptions::setHeightScale(const QString &text)
{
    m_heightScale = text;
    emit heightScaleChanged(m_heightScale);
}

QString PrintOptions::waybillPrinter()
{
    ensureLoaded();
    return m_waybillPrinter;
}

void PrintOptions::setWaybillPrinter(const QString &name)
{
    ensureLoaded();
    m_waybillPrinter = name;
    emit waybillPrinterChanged(m_waybillPrinter);
}

QString PrintOptions::offsetUp()
{
    ensureLoaded();
    return m_up;
}

QString PrintOptions::offsetLeft()
{
    ensureLoaded();
    return m_left;
}

void PrintOptions::setOffsets(const QString &up, const QString &left)
{
    ensureLoaded();
    m_up = up;
    m_left = left;
    emit offsetsChanged();
}

void PrintOptions::ensureLoaded()
{
    if (!m_loaded)
        load();
}

void PrintOptions::load()
{
    // The flag is set first so that loadOffsets, called at the end, does not call load again and
    // recurse.
    m_loaded = true;
    const QString path = ProgramFolder::file(StartupFiles::KdDefaultFile);
    bool ok = false;
    const QString name = QFile::exists(path) ? TextFile::readFirstLine(path, &ok) : QString();
    // A missing file or a failed read leaves the printer empty rather than a partial name.
    m_waybillPrinter = ok ? name : QString();
    emit waybillPrinterChanged(m_waybillPrinter);
    loadOffsets();
}

void PrintOptions::loadOffsets()
{
    // Called before any load: load reads the printer first and then comes back here itself.
    if (!m_loaded) {
        load();
        return;
    }
    bool ok = false;
    // Without an offsets file ok stays false, so both offsets come out empty.
    const QString line = OffsetsFile::exists(m_waybillPrinter) ? OffsetsFile::readLine(m_waybillPrinter, &ok) : QString();
    const auto offsets = ok ? OffsetsFile::parse(line) : std::nullopt;
    // No file, or a line that is not two whole numbers: no offsets.
    m_up = offsets ? QString::number(offsets->up) : QString();
    m_left = offsets ? QString::number(offsets->left) : QString();
    emit offsetsChanged();
}
