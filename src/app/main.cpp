#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stelvane"));
    QApplication::setOrganizationName(QStringLiteral("Stelvane"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Stelvane"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
