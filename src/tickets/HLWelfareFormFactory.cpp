/*
 * Keeps one registered form factory in a shared slot and calls it on demand.
 */
#include "tickets/HLWelfareFormFactory.h"

#include "uikit/RegisteredFactory.h"

void HLWelfareFormFactory::setFactory(Factory factory) {
    registeredFactory<HLWelfareFormFactory, Factory>() = std::move(factory);
}

platform::ViewController *HLWelfareFormFactory::makeForm(const HLWelfareItem &voucher) {
    const Factory &factory = registeredFactory<HLWelfareFormFactory, Factory>();
    // An empty factory yields nullptr.
    return factory ? factory(voucher) : nullptr;
}
