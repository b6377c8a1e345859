/*
 * Registers a maker with the welfare form factory. Given a voucher, the maker builds a
 * verification form that already holds that voucher.
 */
#include "welfare/HLWelfareOpeners.h"

#include "tickets/HLWelfareFormFactory.h"
#include "welfare/HLWelfareCheckConfirmController.h"

void HLWelfareOpeners::registerOpeners() {
    HLWelfareFormFactory::setFactory([](const HLWelfareItem &voucher) {
        auto *form = new HLWelfareCheckConfirmController();
        form->setWelfareItem(voucher);
        return form;
    });
}
