#pragma once

#include "photopicker/HLPhotoPickerManager.h"
#include "photopicker/HLPhotoPickerPicListVCDelegate.h"
#include "platform/foundation/WaitGroup.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ViewController.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// The end of a picking, the same for the grid and the previewer: writes every chosen item to a file,
// hands the list to the caller and closes the picker. Lives as a child of the picker screen until then.
class HLPhotoPickerDoneStep : public QObject {
    Q_OBJECT
public:
    // The screen that closes (popped when pushed, else dismissed) and the caller, held weakly.
    struct Picker {
        QPointer<platform::ViewController> screen;
        bool isPush = false;
        platform::WeakDelegate<HLPhotoPickerPicListVCDelegate> delegate;
    };

    using Finished = std::function<void(const QList<HLPhotoItemPtr> &)>;

    static void run(std::shared_ptr<HLPhotoPickerManager> manager, const Picker &picker);
    // A previewer opened on its own: the same writing of the chosen list (never the unprocessed send),
    // whose result goes to `finished` before the previewer pops.
    static void runForPreviewer(std::shared_ptr<HLPhotoPickerManager> manager,
                                platform::ViewController *previewer, Finished finished);

    static constexpr qint64 kSmallCopyThreshold = 153600;
    static const QString kProcessingText;

private:
    HLPhotoPickerDoneStep(std::shared_ptr<HLPhotoPickerManager> manager, Picker picker,
                          Finished finished = {});

    HLPhotoPickerPicListVCDelegate *delegate() const;
    void start();
    void sendWithoutOperation();
    void writePicture(const HLPhotoItemPtr &item, qsizetype index);
    // Writes the copies of a picture made on a pool thread; an empty full copy is a failed item.
    void writeCopies(const HLPhotoItemPtr &item, qsizetype index, const QByteArray &full,
                     const QByteArray &small);
    void exportVideo(const HLPhotoItemPtr &item, qsizetype index);
    void done(const HLPhotoItemPtr &item, qsizetype index);
    void failOne();
    void finish();
    void close();

    std::shared_ptr<HLPhotoPickerManager> manager_;
    Picker picker_;
    platform::WaitGroup group_;
    // Indexed as the chosen list; a failed item leaves its place empty.
    QList<HLPhotoItemPtr> written_;
    qsizetype failed_ = 0;
    // Set for a previewer on its own; the picker's caller is not told then.
    Finished finished_;
};
