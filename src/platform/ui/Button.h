#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QHash>

namespace platform {

class ImageView;
class Label;

// A tappable image and title side by side, centred unless aligned otherwise. Title, colour and pictures are
// set per state; a state without its own falls back to the normal state's. Touching down highlights the
// button; lifting the finger inside it sends touchUpInside.
class Button : public View {
    Q_OBJECT
public:
    // System buttons take the tint colour for their title and dim it while pressed.
    enum class Type { Custom, System };
    // Combinable like the phone's control states.
    enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
    // Where the image and the title sit across the space inside the content insets.
    enum class ContentHorizontalAlignment { Center, Left, Right };

    explicit Button(QWidget *parent = nullptr);
    explicit Button(Type type, QWidget *parent = nullptr);

    Type buttonType() const { return type_; }

    void setTitle(const QString &title, int state = Normal);
    QString title(int state = Normal) const;
    void setTitleColor(const QColor &color, int state = Normal);
    QColor titleColor(int state = Normal) const;
    void setImage(const Image &image, int state = Normal);
    Image image(int state = Normal) const;
    void setBackgroundImage(const Image &image, int state = Normal);
    Image backgroundImage(int state = Normal) const;

    // What the button shows in its current state.
    QString currentTitle() const { return title(state()); }
    QColor currentTitleColor() const { return titleColor(state()); }
    Image currentImage() const { return image(state()); }
    Image currentBackgroundImage() const { return backgroundImage(state()); }

    Label *titleLabel() const { return titleLabel_; }
    ImageView *imageView() const { return imageView_; }
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor &color);

    ContentHorizontalAlignment contentHorizontalAlignment() const { return contentAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);

    // Shift the image and the title from their aligned places; content insets shrink the space.
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets &insets);
    // Inside animate()'s changes the drawn title moves to the new insets with the animation.
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets &insets);
    // What is drawn now: the title insets above, or the way there while animate() moves them.
    EdgeInsets presentationTitleEdgeInsets() const { return presentationTitleInsets_; }
    // For animate(): draws one step of the animation `generation` (see View::setPresentation).
    void setPresentationTitleEdgeInsets(const EdgeInsets &insets, quint64 generation);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets &insets);

    int state() const;
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSizeF intrinsicContentSize() const override;
    void layoutSubviews() override;

Q_SIGNALS:
    void touchDown();
    void touchUpInside();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    template <typename T>
    T forState(const QHash<int, T> &values, int state) const;
    void refresh();
    void contentChanged();

    Type type_;
    QHash<int, QString> titles_;
    QHash<int, QColor> titleColors_;
    QHash<int, Image> images_;
    QHash<int, Image> backgroundImages_;
    Label *titleLabel_;
    ImageView *imageView_;
    QColor tintColor_{0, 122, 255};
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    EdgeInsets presentationTitleInsets_;
    ContentHorizontalAlignment contentAlignment_ = ContentHorizontalAlignment::Center;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
};

}  // namespace platform
