#pragma once

#include "customers/OVGardenModel.h"
#include "customers/OVGardenSearchVCDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"

#include <QList>
#include <QPointer>

class OVTopSearchView;

// "交房小区": finds a residential compound by a keyword, 20 to a page, or creates one on the map, and
// hands it to its delegate.
class OVGardenSearchVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVGardenSearchVC(QObject *parent = nullptr);

    // Held weakly.
    void setDelegate(OVGardenSearchVCDelegate *delegate) { delegate_.set(delegate); }
    OVGardenSearchVCDelegate *delegate() const { return delegate_.get(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void search(const QString &text);
    platform::net::TaskPtr reqForGardenSearch(const HLPagedList::Page &page);

    // The keyword of the list on screen: an empty search leaves it, so loading more keeps to that list.
    QString searchKeyS;
    HLPagedList *paging = nullptr;
    QList<OVGardenModel> searchResultList;
    QPointer<OVTopSearchView> topSearchView;
    QPointer<platform::TableView> searchResultTable;
    QPointer<platform::Label> noResultLable;
    QPointer<platform::Button> addGardenBtn;

private:
    void createUI();
    void showNoResult(bool noResult);
    void didChooseRow(int row);
    void openLocationChooser();

    platform::WeakDelegate<OVGardenSearchVCDelegate> delegate_;
    platform::net::RequestOwner requests_{this};
};
