// Writes the program icon's PNGs as premultiplied pixels into a C++ source file:
// iconpixels <output.cpp> <png>... (each file named velmora-<size>.png, square).
// The program then makes its icon without decoding a PNG at start; the PNGs stay the one
// source of the pictures (and are installed for launchers as they are).
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: iconpixels <output.cpp> <png>...\n");
        return 2;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream s(&out);
    s << "// Made by iconpixels from resources/icons; not to be edited.\n"
         "#include \"gui/app/iconpixels.h\"\n\nnamespace IconPixels {\nnamespace {\n";
    QStringList entries;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "iconpixels: %s is not a square picture\n", argv[i]);
            return 1;
        }
        const int size = image.width();
        s << "const unsigned int pixels" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                s << ((x % 8) ? " " : "\n    ") << "0x" << Qt::hex << line[x] << Qt::dec << "u,";
        }
        s << "\n};\n";
        entries << QStringLiteral("    {%1, pixels%1},\n").arg(size);
    }
    s << "} // namespace\n\nconst Picture pictures[] = {\n"
      << entries.join(QString()) << "};\n"
      << "const int pictureCount = " << entries.size() << ";\n\n} // namespace IconPixels\n";
    s.flush();
    if (!out.commit()) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
