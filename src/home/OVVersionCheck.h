#pragma once

#include <QString>

namespace platform {
class ViewController;
}

// Compares two texts as version numbers do: runs of digits by their value, anything else character by
// character, a text that runs out first coming first. So 1.10 comes after 1.9, 2.0 before 2.0.1 and
// 1.2 before 1.2.0. Negative, zero or positive as a is before, equal to or after b.
int ov_compareNumeric(const QString &a, const QString &b);

// True when the server offers a version that the running one comes before.
bool ov_isNewerVersion(const QString &serverVersion, const QString &runningVersion);

// How often the person has answered the "新版本" notice ("升级") in this process run. A version check
// keeps the count from when it was sent and hands it to ov_presentNewVersionAlert.
quint64 ov_newVersionNoticeAnswers();

// Dismisses what the screen itself presents, then, once no other card or alert is up, shows the forced
// "新版本" alert over everything as a card of the window for the session: its one button "升级" opens the
// download address in the browser and closes the alert; nothing else closes it but the end of the session
// (the window's root replaced). One notice at a time: nothing is shown while one is up, nor once the person
// has answered one since the check was sent (answersWhenSent), so one "升级" ends every check then out.
void ov_presentNewVersionAlert(platform::ViewController *presenter, const QString &remark,
                               const QString &downloadAddress, quint64 answersWhenSent);
