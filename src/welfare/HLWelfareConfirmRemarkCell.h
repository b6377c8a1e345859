#pragma once

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <functional>

class HLPlaceholderTextView;

namespace platform {
class Label;
}

// The remark row: a multi-line input of at most 2000 characters that grows with its text up to 200
// points and then scrolls. Configuring the row sets the text view's text, which reports like typing.
class HLWelfareConfirmRemarkCell : public platform::TableViewCell, public platform::TextViewDelegate {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareConfirmRemarkCell");
    static constexpr int kMaxLength = 2000;
    static constexpr double kMaxTextHeight = 200;
    static constexpr double kMinTextHeight = 36;

    explicit HLWelfareConfirmRemarkCell(Style style = Style::Default,
                                        const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const Row &item);
    void becomeResponder();
    QString inputText() const;
    void setReturnKeyType(int type) { returnKeyType = type; }

    bool textViewShouldChangeText(platform::TextView *, platform::TextRange range,
                                  const QString &text) override;

    platform::Label *titleLabel = nullptr;
    HLPlaceholderTextView *textView = nullptr;
    // Held without owning it: the form's row list owns the rows.
    std::weak_ptr<HLWelfareCheckConfirmCellItem> cellItem;
    int returnKeyType = 0;
    std::function<void(const Row &, const QString &)> didInputCellTextChangedBlock;
    std::function<void()> didInputCellTextReturnBlock;
    // Whether the text outgrew the row and scrolls inside a text view of the greatest height.
    bool scrollsText = false;

private:
    void commonInit();
    void textDidChange();
    void placeTextView(double height);
};
