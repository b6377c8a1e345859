#pragma once

#include "customers/HLChannelItem.h"
#include "customers/HLCustomListController.h"
#include "customers/HLSourceItem.h"

#include <QList>

// The channels of one source. Choosing one announces it under kSelectNotification and takes both
// lists off the stack in one step.
class HLCustomChannelListController : public HLCustomListController {
    Q_OBJECT
public:
    // The object is the chosen HLChannelItem, its sourceName set.
    static inline const QString kSelectNotification =
        QStringLiteral("OVNotificationKeyForCustomSourceChannelSelect");

    explicit HLCustomChannelListController(const HLSourceItem &sourceItem, QObject *parent = nullptr);

    void viewDidLoad() override;

    HLSourceItem sourceItem;
    QList<HLChannelItem> channelItems;

protected:
    platform::net::TaskPtr requestPage(const HLPagedList::Page &page) override;
    int rowCount() const override { return int(channelItems.size()); }
    void configCell(platform::TableViewCell *cell, int row) override;
    void didChooseRow(int row) override;
};
