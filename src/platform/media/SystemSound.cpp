#include "platform/media/SystemSound.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/SoundRecorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

// Q_INIT_RESOURCE names a function of the global namespace.
static void loadSounds() {
    Q_INIT_RESOURCE(media);
}

namespace platform::media {

namespace {

struct Sound {
    QString name;
    SoundEffect *effect = nullptr;  // made at the first play, owned by the application
};

QHash<SoundId, Sound> &sounds() {
    static QHash<SoundId, Sound> table;
    return table;
}

QString resourcePath(const QString &name) {
    static const bool loaded = [] {
        loadSounds();
        return true;
    }();
    Q_UNUSED(loaded);
    return QStringLiteral(":/sounds/%1.wav").arg(name);
}

}  // namespace

SoundId SystemSound::create(const QString &name) {
    checkMainSequence();
    // A name is a file name inside the shipped sounds, never a path.
    if (name.isEmpty() || name.contains(u'/') || !QFileInfo::exists(resourcePath(name))) return 0;
    static SoundId next = 0;
    sounds().insert(++next, {name, nullptr});
    return next;
}

QString SystemSound::nameOf(SoundId id) {
    checkMainSequence();
    return sounds().value(id).name;
}

void SystemSound::play(SoundId id) {
    checkMainSequence();
    auto it = sounds().find(id);
    if (it == sounds().end() || SoundRecorder::record(id)) return;
    if (!it->effect) {
        it->effect = MediaDevices::shared().soundEffect(QUrl(QStringLiteral("qrc") + resourcePath(it->name)),
                                                        QCoreApplication::instance());
    }
    it->effect->play();
}

}  // namespace platform::media
