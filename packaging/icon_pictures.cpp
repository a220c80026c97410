// Draws the program's icon as PNG pictures for the desktop's menus, one per
// size, from its SVG:
//   dorva_icon_pictures ICON.svg FOLDER SIZE...   writes FOLDER/dorva-SIZE.png

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Exit code 2 means wrong usage (too few arguments or a bad size). Exit code 1 means the SVG
    // could not be read, the folder could not be made or a file could not be written.
    if (argc < 4) {
        std::fprintf(stderr, "usage: dorva_icon_pictures ICON.svg FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer icon(QString::fromLocal8Bit(argv[1]));
    if (!icon.isValid()) {
        std::fprintf(stderr, "dorva_icon_pictures: %s is not a valid SVG picture\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // mkpath also succeeds when the folder already exists, so a rerun overwrites the pictures in
    // place.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "dorva_icon_pictures: cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool number = false;
        const int size = QByteArray(argv[i]).toInt(&number);
        // Sizes are checked one at a time, so the pictures for the sizes before a bad one are
        // already written when the program stops.
        if (!number || size < 8 || size > 1024) {
            std::fprintf(stderr, "dorva_icon_pictures: %s is not a size from 8 to 1024\n", argv[i]);
            return 2;
        }
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // With no target rectangle, the SVG is rendered over the whole image.
        icon.render(&painter);
        // The painter is ended before the save, so that every stroke is in the image when it is
        // written.
        painter.end();
        const QString path = folder + QStringLiteral("/dorva-%1.png").arg(size);
        if (!picture.save(path, "PNG")) {
            std::fprintf(stderr, "dorva_icon_pictures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
