#include "ui/file_drops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zirvane::ui {
namespace {

class FileDrops : public QObject {
public:
    FileDrops(QWidget* target, std::function<bool(const QString&)> wanted, std::function<void(const QString&)> open)
        : QObject(target), wanted_(std::move(wanted)), open_(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = WantedPath(drop->mimeData());
        if (path.isEmpty()) {
            // Not ours: the parents may take it.
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            open_(path);
        return true;
    }

private:
    QString WantedPath(const QMimeData* data) const
    {
        if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
            return {};
        const QString path = data->urls().front().toLocalFile();
        return wanted_(path) ? path : QString();
    }

    std::function<bool(const QString&)> wanted_;
    std::function<void(const QString&)> open_;
};

}  // namespace

void AcceptFileDrops(QWidget* target, std::function<bool(const QString&)> wanted,
                     std::function<void(const QString&)> open)
{
    target->setAcceptDrops(true);
    target->installEventFilter(new FileDrops(target, std::move(wanted), std::move(open)));
}

bool IsTextureFileName(const QString& path)
{
    return QFileInfo(path).suffix().compare("pxw", Qt::CaseInsensitive) == 0;
}

bool IsListingFileName(const QString& path)
{
    return QFileInfo(path).suffix().compare("pxt", Qt::CaseInsensitive) == 0;
}

}  // namespace zirvane::ui
