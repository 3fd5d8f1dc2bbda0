#pragma once

#include "common/result.h"
#include "components/full_screen_image_page.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class LoadingIndicator;
class QLabel;
class PagedImageView;
class QToolButton;

// A picture of the logger's onboard camera, named by a system-log entry, shown full screen and
// zoomable, with a way to share it. The picture is fetched once, turned upright (the camera is
// mounted upside down) and kept as a JPEG file in the station's folder of captured pictures; every
// later opening shows that file without asking the logger. The station is the one whose settings
// the connected-device holder carries.
class FullScreenImageGallery : public FullScreenImagePage
{
    Q_OBJECT

public:
    explicit FullScreenImageGallery(const QString &name, QWidget *parent = nullptr);
    ~FullScreenImageGallery() override;

    QString name() const { return m_name; }
    // The cached picture file once the picture shows; none before, and none when it failed.
    std::optional<QString> imagePath() const { return m_imagePath; }

    // "<documents>/stelvane/OnBoardCapturedImages/<uuid>": where the station's pictures are kept.
    static QString cacheFolder(const QString &uuid);
    // The failure text of bytes that are no picture (Turkish in both languages).
    static QString undecodableText();

Q_SIGNALS:
    // The preparation ended: the picture shows, or the failure text does.
    void prepared();

private:
    QCoro::Task<> getImage();
    QCoro::Task<Result<QString>> chechImageFolder();
    void showPicture(const QString &path);
    void showFailure(const QString &text);
    void share();
    void shareImage(const QString &path);

    QString m_name;
    std::optional<QString> m_imagePath;
    PagedImageView *m_view;
    LoadingIndicator *m_spinner;
    QLabel *m_failure;
    QToolButton *m_shareButton;
};
