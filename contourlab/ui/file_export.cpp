/*
 * Turns chosen save places and finished bytes into files on disk. ask_export_target builds the
 * save dialog from a list of file types, opening it in the last folder written (read from
 * QSettings) and settling the file type from the name's extension or else the filter. save_file
 * then writes the bytes: through a QSaveFile for a new or regular file, or straight through for an
 * existing device or pipe. Only a successful write stores its folder for the next dialog. Every
 * failure goes through refuse, which warns with a reason from reason() and returns false.
 */
#include "ui/file_export.h"

#include "task/run_export.h"
#include "ui/interaction.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QSvgGenerator>

#include <locale.h>
#include <string.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <utility>

namespace contourlab {

namespace {

// The QSettings key of the last folder written: ask_export_target reads it and only a successful
// save_file writes it.
const QString folder_key = QStringLiteral("exports/folder");

// The C library's reasons a save may meet, in the program's words. Qt
// hands them on as the C library's text (strerror), untranslated, or for a
// few as its own fixed English, which is the C library's English too.
struct system_reason {
    int code;  // errno
    const char* text;
};
// Each errno whose C-library text reason() looks for in Qt's error string; the first matching
// entry gives the program's wording, and EMFILE and ENFILE share one text.
constexpr system_reason system_reasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("contourlab::file_export", "нет такого файла или папки")},
    {ENOTDIR, QT_TRANSLATE_NOOP("contourlab::file_export", "в пути имя файла вместо папки")},
    {EISDIR, QT_TRANSLATE_NOOP("contourlab::file_export", "это имя папки")},
    {EACCES, QT_TRANSLATE_NOOP("contourlab::file_export", "нет права на запись")},
    {EPERM, QT_TRANSLATE_NOOP("contourlab::file_export", "операция не разрешена")},
    {EROFS, QT_TRANSLATE_NOOP("contourlab::file_export", "диск доступен только для чтения")},
    {ENOSPC, QT_TRANSLATE_NOOP("contourlab::file_export", "на диске нет места")},
    {EDQUOT, QT_TRANSLATE_NOOP("contourlab::file_export", "исчерпана дисковая квота")},
    {EFBIG, QT_TRANSLATE_NOOP("contourlab::file_export", "файл слишком велик")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("contourlab::file_export", "слишком длинное имя файла")},
    {ELOOP, QT_TRANSLATE_NOOP("contourlab::file_export", "путь замкнут символическими ссылками")},
    {EEXIST, QT_TRANSLATE_NOOP("contourlab::file_export", "файл уже существует")},
    {ETXTBSY, QT_TRANSLATE_NOOP("contourlab::file_export", "файл занят")},
    {EBUSY, QT_TRANSLATE_NOOP("contourlab::file_export", "устройство занято")},
    {EMFILE, QT_TRANSLATE_NOOP("contourlab::file_export", "открыто слишком много файлов")},
    {ENFILE, QT_TRANSLATE_NOOP("contourlab::file_export", "открыто слишком много файлов")},
    {EIO, QT_TRANSLATE_NOOP("contourlab::file_export", "ошибка ввода-вывода")},
    {ENXIO, QT_TRANSLATE_NOOP("contourlab::file_export", "нет такого устройства")},
    {ENODEV, QT_TRANSLATE_NOOP("contourlab::file_export", "нет такого устройства")},
};

// The C library's text of `code` in its own (English) words and in the
// locale's, which are the same unless the system translates them.
std::pair<QString, QString> c_library_texts(int code) {
    // Made once and kept for the program's life; if newlocale fails the pair falls back to the
    // locale's strerror twice.
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QString english =
        plain ? QString::fromLocal8Bit(strerror_l(code, plain)) : QString::fromLocal8Bit(std::strerror(code));
    return {english, QString::fromLocal8Bit(std::strerror(code))};
}

// The reason of a failed open, write or commit, in the program's words
// where the kind of fault says enough or the C library's text is one the
// program knows, else the text Qt gives.
QString reason(const QFileDevice& file) {
    // These two Qt error kinds map straight to a wording, so no text comparison is needed for
    // them.
    switch (file.error()) {
        case QFileDevice::ResourceError:
            return QCoreApplication::translate("contourlab::file_export", "на диске нет места");
        case QFileDevice::PermissionsError:
            return QCoreApplication::translate("contourlab::file_export", "нет права на запись");
        default: break;
    }
    const QString text = file.errorString().trimmed();
    // Qt's text is compared, ignoring case, with both the C-locale and the current-locale text of
    // each code, so a translated system message is matched as well.
    for (const system_reason& r : system_reasons) {
        const auto [english, local] = c_library_texts(r.code);
        if (text.compare(english, Qt::CaseInsensitive) == 0 || text.compare(local, Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("contourlab::file_export", r.text);
    }
    // No known text matched: Qt's own message is shown untrimmed.
    return file.errorString();
}

// Always false, so each failing step can end its caller with return refuse(...).
bool refuse(const QString& path, const QString& why) {
    current_interaction().warn(
        QCoreApplication::translate("contourlab::file_export", "Не удалось сохранить файл\n%1\n%2")
            .arg(QDir::toNativeSeparators(path), why));
    return false;
}

// A device or a pipe: written straight through, the whole text checked.
bool write_directly(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Unbuffered, so each write goes to the device at once instead of waiting in Qt's buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return refuse(path, reason(file));
    if (file.write(bytes) != bytes.size()) return refuse(path, reason(file));
    file.close();
    // The close itself can still fail, so its error is checked before success is reported.
    if (file.error() != QFileDevice::NoError) return refuse(path, reason(file));
    return true;
}

}  // namespace

std::optional<export_target> ask_export_target(const QString& caption, const QString& name,
                                               const std::vector<file_type>& types) {
    // With no types there is no filter to offer or extension to suggest.
    if (types.empty()) return std::nullopt;
    QString folder = QSettings().value(folder_key).toString();
    // A stored folder that is gone or is not a folder falls back to the documents folder, and then
    // to the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    }
    QStringList filters;
    for (const file_type& t : types) filters << t.filter;
    const QString suggested = QDir(folder).filePath(name + QLatin1Char('.') + types.front().extension);
    const auto choice = current_interaction().ask_save_path(caption, suggested, filters, filters.front());
    if (!choice || choice->path.isEmpty()) return std::nullopt;

    // indexOf gives -1 if the returned filter is not one offered; it is clamped to the first type.
    export_target target{choice->path, std::max(0, int(filters.indexOf(choice->filter)))};
    const QString suffix = QFileInfo(target.path).suffix();
    // No break in the loop, so when several types share the suffix the last one wins. For example
    // "map.PNG" with the SVG filter chosen gives type 0, because the comparison ignores case.
    bool named = false;
    for (std::size_t i = 0; i < types.size(); ++i)
        if (suffix.compare(types[i].extension, Qt::CaseInsensitive) == 0) {
            target.type = int(i);
            named = true;
        }
    // A bare new name takes the chosen type's extension; a name that is
    // there already (a file, a device, a folder) stays as the student gave it.
    if (!named && suffix.isEmpty() && !QFileInfo::exists(target.path))
        target.path += QLatin1Char('.') + types[std::size_t(target.type)].extension;
    // For example "map" with the SVG filter (type 1), when no such file exists, becomes "map.svg"
    // with type 1.
    return target;
}

std::optional<export_target> ask_table_target(const QString& name) {
    return ask_export_target(QCoreApplication::translate("contourlab::file_export", "Сохранить таблицу"),
                             name,
                             {{QCoreApplication::translate("contourlab::file_export", "Таблица CSV (*.csv)"),
                               QStringLiteral("csv")}});
}

std::optional<export_target> ask_picture_target(const QString& name) {
    return ask_export_target(QCoreApplication::translate("contourlab::file_export", "Сохранить рисунок"),
                             name,
                             {{QCoreApplication::translate("contourlab::file_export", "Рисунок PNG (*.png)"),
                               QStringLiteral("png")},
                              {QCoreApplication::translate("contourlab::file_export", "Рисунок SVG (*.svg)"),
                               QStringLiteral("svg")}});
}

bool save_file(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // These two checks come before any opening, so the warning names the actual fault instead of a
    // generic open error.
    if (info.isDir())
        return refuse(path, QCoreApplication::translate("contourlab::file_export", "это имя папки"));
    if (!info.absoluteDir().exists())
        return refuse(path, QCoreApplication::translate("contourlab::file_export", "нет такой папки"));
    // Something that exists but is not a regular file (a device or a pipe) cannot be replaced by
    // renaming, so it is written in place.
    if (info.exists() && !info.isFile()) {
        if (!write_directly(path, bytes)) return false;
    } else {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return refuse(path, reason(file));
        if (file.write(bytes) != bytes.size()) {
            // The reason is taken before the write is abandoned.
            const QString why = reason(file);
            file.cancelWriting();
            return refuse(path, why);
        }
        // Only commit gives the temporary file the target's name, so a failure up to here leaves
        // any old file untouched.
        if (!file.commit()) return refuse(path, reason(file));
    }
    // Reached only after a successful write of either kind.
    QSettings().setValue(folder_key, info.absolutePath());
    return true;
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into `bytes` itself, which is what is returned.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svg_bytes(QSize size, const QString& title, const std::function<void(QPainter&)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // A view box equal to the size makes one user unit one pixel of the drawing.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(title);
    QPainter painter(&svg);
    paint(painter);
    // Ending the painter finishes the SVG document in the buffer; the bytes are only complete
    // after this.
    painter.end();
    return bytes;
}

QString export_name(std::optional<function_kind> function, std::optional<method_kind> method,
                    const QString& fallback) {
    QStringList parts;
    // An absent kind contributes an empty key, which the test below skips.
    for (std::string_view key : {function ? function_key(*function) : std::string_view(),
                                 method ? method_key(*method) : std::string_view()})
        if (!key.empty()) parts << QString::fromLatin1(key.data(), qsizetype(key.size()));
    // For example the function and method keys "rosenbrock" and "newton" give "rosenbrock-newton",
    // and a function alone gives "rosenbrock".
    return parts.isEmpty() ? fallback : parts.join(QLatin1Char('-'));
}

}  // namespace contourlab
