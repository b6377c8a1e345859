#include "home/OVVersionCheck.h"

#include "platform/foundation/Guard.h"
#include "platform/foundation/Leave.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"
#include "uikit/CKAlertViewController.h"
#include "uikit/OVSystemSettingHelper.h"

using namespace Qt::StringLiterals;

namespace {

// The digit run of text starting at i, without its leading zeros; i moves past it.
QStringView digitRun(const QString &text, qsizetype &i) {
    const qsizetype start = i;
    while (i < text.size() && text[i].isDigit()) ++i;
    QStringView run = QStringView(text).mid(start, i - start);
    while (run.size() > 1 && run.front() == u'0') run = run.mid(1);
    return run;
}

// The update notice of this process run: the one up, and how often the person has answered one.
struct Notice {
    QPointer<CKAlertViewController> up;
    quint64 answers = 0;
};

Notice &notice() {
    static Notice n;
    return n;
}

}  // namespace

int ov_compareNumeric(const QString &a, const QString &b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const QStringView left = digitRun(a, i), right = digitRun(b, j);
            // Without leading zeros a longer run is the larger number; runs of one length compare as text.
            if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
            if (const int order = left.compare(right); order != 0) return order < 0 ? -1 : 1;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool ov_isNewerVersion(const QString &serverVersion, const QString &runningVersion) {
    return ov_compareNumeric(runningVersion, serverVersion) < 0;
}

quint64 ov_newVersionNoticeAnswers() {
    return notice().answers;
}

void ov_presentNewVersionAlert(platform::ViewController *presenter, const QString &remark,
                               const QString &downloadAddress, quint64 answersWhenSent) {
    // One notice is up at a time, and one "升级" answers every check that was out when it was tapped.
    auto answeredOrUp = [answersWhenSent] {
        const Notice &shown = notice();
        return (shown.up && !platform::hasLeft(shown.up)) || shown.answers != answersWhenSent;
    };
    if (answeredOrUp()) return;
    // A notice of the whole app, the window's for the session: once no other card or alert is up, so that
    // no other screen's card is taken; no screen's leaving, presenting or payment takes it away, and what
    // answers come for the screens under it go on there.
    auto present = [remark, downloadAddress, answeredOrUp, window = QPointer(presenter->window())] {
        if (!window || answeredOrUp()) return;
        CKAlertViewController *alert = CKAlertViewController::alertControllerWithTitle(u"新版本"_s, remark);
        alert->addAction(CKAlertAction::actionWithTitle(u"升级"_s, [downloadAddress](CKAlertAction *) {
            ++notice().answers;
            OVSystemSettingHelper::ov_gotoSafariBrowserWithURL(downloadAddress);
        }));
        notice().up = alert;
        platform::overlay::showInWindow(window, alert);
    };
    auto waitClear = platform::guard(presenter, [presenter, present] {
        platform::overlay::whenClear(presenter->window(), presenter, present);
    });
    // Only what the screen itself presented goes.
    platform::ViewController *presented = presenter->presentedViewController();
    if (presented && platform::overlay::openerOf(presented) == presenter)
        presenter->dismissViewController(false, waitClear);
    else
        waitClear();
}
