#pragma once

#include "platform/ui/TextView.h"

#include <QColor>
#include <QPointF>
#include <functional>

// A multi-line input that shows a grey placeholder while it is empty and not being edited. The
// placeholder is written into the text itself, so text() answers empty while it shows.
class PlaceholderTextView : public platform::TextView {
    Q_OBJECT
public:
    explicit PlaceholderTextView(QWidget *parent = nullptr);
    explicit PlaceholderTextView(const QRectF &frame, QWidget *parent = nullptr);

    QString placeholder() const { return placeholder_; }
    // Shows at once when the view holds no text.
    void setPlaceholder(const QString &placeholder);
    // Writes the placeholder as the text in light grey, whatever the view held.
    void setChangePlaceholder(const QString &placeholder);
    // The colour of real text, applied when editing begins (setting it repaints nothing).
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor &color) { textColor_ = color; }
    // Empty while the placeholder shows (or a real text equals it).
    QString text() const;
    // Space above and below the text.
    void setTopEdge(double edge);

    // Each one-finger single tap, in the view's own coordinates.
    std::function<void(const QPointF &)> tapPoint;

    static QColor placeholderColor() { return QColor::fromRgbF(199 / 255.0f, 199 / 255.0f, 205 / 255.0f); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void beginEditing();
    void endEditing();
    void trackTap(QEvent *event);

    QString placeholder_;
    QColor textColor_ = Qt::black;
    QPointF pressPoint_;
    bool tapping_ = false;
};
