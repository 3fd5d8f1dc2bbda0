/*
 * Loads the fake logger's pictures and video from the Qt resource directory :/fake-logger/images/.
 * A file that cannot be opened gives an empty byte array, not an error.
 */
#include "routes/fake_images.h"

#include <QFile>

namespace {

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/fake-logger/images/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

} // namespace

namespace FakeImages {

QByteArray photo(int number)
{
    // Odd positive numbers get photo_1.jpg. Every other number gets photo_2.jpg, including zero
    // and negatives, since -1 % 2 is -1.
    return resource(number % 2 == 1 ? QStringLiteral("photo_1.jpg") : QStringLiteral("photo_2.jpg"));
}

QByteArray capturedPhoto()
{
    return resource(QStringLiteral("captured_1.jpg"));
}

QByteArray video()
{
    return resource(QStringLiteral("video_1.webm"));
}

} // namespace FakeImages
