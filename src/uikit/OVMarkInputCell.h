#pragma once

#include "customers/OVCustomerInputModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

#include <functional>
#include <memory>

class PlaceholderTextView;

// The remark row of the input forms: a bordered box holding a placeholder text view bound to the
// row's model, whose text it writes back when editing ends and whose length limit it enforces.
class OVMarkInputCell : public platform::TableViewCell, public platform::TextViewDelegate {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVMarkInputCell");

    explicit OVMarkInputCell(Style style = Style::Value1, const QString &reuseIdentifier = kReuseIdentifier);

    PlaceholderTextView *textView = nullptr;
    std::shared_ptr<OVCustomerInputModel> inputModel;
    std::function<void(OVMarkInputCell *)> didInputBeginEditingBlock;
    std::function<void(OVMarkInputCell *)> didInputEndEditingBlock;

    void configMarkInputCell(const std::shared_ptr<OVCustomerInputModel> &model,
                             const platform::IndexPath &indexPath);

    void textViewDidBeginEditing(platform::TextView *) override;
    void textViewDidEndEditing(platform::TextView *) override;
    bool textViewShouldChangeText(platform::TextView *, platform::TextRange range,
                                  const QString &text) override;

private:
    void createUI();
};
