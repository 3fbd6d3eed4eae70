#pragma once

#include <QLabel>

// A one-line label that shows markup as text and, once told to, draws a text wider than itself
// cut with "…", showing the whole text as its tooltip then (tipWhenWhole while it fits).
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setElidedText(const QString &text, const QString &tipWhenWhole = QString());
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void updateTip();

    bool m_elide = false;
    QString m_tipWhenWhole;
};
