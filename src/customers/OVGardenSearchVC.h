#pragma once

#include "customers/OVGardenModel.h"
#include "customers/OVGardenSearchVCDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLPagedList.h"

#include <QList>
#include <QPointer>
#include <type_traits>

class OVTopSearchView;

// "交房小区": finds a residential compound by a keyword, 20 to a page, or creates one on the map, and
// hands it to its delegate.
class OVGardenSearchVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVGardenSearchVC(QObject *parent = nullptr);

    // Held weakly: T is a QObject that is also an OVGardenSearchVCDelegate.
    template <typename T>
    void setDelegate(T *delegate) {
        static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<OVGardenSearchVCDelegate, T>);
        delegateObject_ = delegate;
        delegate_ = delegate;
    }
    OVGardenSearchVCDelegate *delegate() const { return delegateObject_ ? delegate_ : nullptr; }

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

    QPointer<QObject> delegateObject_;
    OVGardenSearchVCDelegate *delegate_ = nullptr;
};
