#pragma once

#include "platform/ui/TextView.h"

#include <QColor>
#include <QPointF>
#include <functional>

// A multi-line input that shows a grey placeholder while it is empty and not being edited. The
// placeholder is drawn, never written into the text, so text() is only ever what was typed and a
// form can store it as it stands.
class PlaceholderTextView : public platform::TextView {
    Q_OBJECT
public:
    explicit PlaceholderTextView(QWidget *parent = nullptr);
    explicit PlaceholderTextView(const QRectF &frame, QWidget *parent = nullptr);

    QString placeholder() const { return placeholder_; }
    // Shows at once when the view holds no text and is not being edited.
    void setPlaceholder(const QString &placeholder);
    // Empties the view and shows the placeholder in light grey, even while it is being edited.
    void setChangePlaceholder(const QString &placeholder);
    // Whether the placeholder is on screen now, and in which colour.
    bool isShowingPlaceholder() const;
    QColor shownPlaceholderColor() const { return placeholderColor_; }
    // The colour of real text, applied when editing begins (setting it repaints nothing).
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor &color) { textColor_ = color; }
    // Space above and below the text.
    void setTopEdge(double edge);

    // Each one-finger single tap, in the view's own coordinates.
    std::function<void(const QPointF &)> tapPoint;

    static QColor placeholderColor() { return QColor::fromRgbF(199 / 255.0f, 199 / 255.0f, 205 / 255.0f); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void awakeFromNib();
    void beginEditing();
    void endEditing();
    void trackTap(QEvent *event);

    QString placeholder_;
    QColor placeholderColor_ = placeholderColor();
    QColor textColor_ = Qt::black;
    // Set by setChangePlaceholder(): the placeholder shows even while editing, until editing begins anew.
    bool placeholderForced_ = false;
    QPointF pressPoint_;
    bool tapping_ = false;
};
