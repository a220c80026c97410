// The yardstick of the idle measurement: an empty Qt main window of the
// client's size, doing nothing.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(792, 647);
    window.show();
    return QApplication::exec();
}
