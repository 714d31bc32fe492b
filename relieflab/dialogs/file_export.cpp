#include "dialogs/file_export.h"

#include <locale.h>
#include <string.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <locale>
#include <sstream>
#include <utility>

#include "dialogs/interaction.h"
#include "numeric/csv_table.h"

namespace relieflab {

namespace {

const char* const folder_key = "save/folder";

QString remembered_folder() {
    const QString folder = QSettings().value(QLatin1String(folder_key)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The C library's reasons a save may meet, in the program's words. Qt
// hands them on as the C library's text (strerror), untranslated, or for a
// few as its own fixed English, which is the C library's English too.
struct system_reason {
    int code;  // errno
    const char* text;
};
constexpr system_reason system_reasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("relieflab::file_export", "нет такого файла или папки")},
    {ENOTDIR, QT_TRANSLATE_NOOP("relieflab::file_export", "в пути имя файла вместо папки")},
    {EISDIR, QT_TRANSLATE_NOOP("relieflab::file_export", "это имя папки")},
    {EACCES, QT_TRANSLATE_NOOP("relieflab::file_export", "нет права на запись")},
    {EPERM, QT_TRANSLATE_NOOP("relieflab::file_export", "операция не разрешена")},
    {EROFS, QT_TRANSLATE_NOOP("relieflab::file_export", "диск доступен только для чтения")},
    {ENOSPC, QT_TRANSLATE_NOOP("relieflab::file_export", "на диске нет места")},
    {EDQUOT, QT_TRANSLATE_NOOP("relieflab::file_export", "исчерпана дисковая квота")},
    {EFBIG, QT_TRANSLATE_NOOP("relieflab::file_export", "файл слишком велик")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("relieflab::file_export", "слишком длинное имя файла")},
    {ELOOP, QT_TRANSLATE_NOOP("relieflab::file_export", "путь замкнут символическими ссылками")},
    {EEXIST, QT_TRANSLATE_NOOP("relieflab::file_export", "файл уже существует")},
    {ETXTBSY, QT_TRANSLATE_NOOP("relieflab::file_export", "файл занят")},
    {EBUSY, QT_TRANSLATE_NOOP("relieflab::file_export", "устройство занято")},
    {EMFILE, QT_TRANSLATE_NOOP("relieflab::file_export", "открыто слишком много файлов")},
    {ENFILE, QT_TRANSLATE_NOOP("relieflab::file_export", "открыто слишком много файлов")},
    {EIO, QT_TRANSLATE_NOOP("relieflab::file_export", "ошибка ввода-вывода")},
    {ENXIO, QT_TRANSLATE_NOOP("relieflab::file_export", "нет такого устройства")},
    {ENODEV, QT_TRANSLATE_NOOP("relieflab::file_export", "нет такого устройства")},
};

// The C library's text of `code` in its own (English) words and in the
// locale's, which are the same unless the system translates them.
std::pair<QString, QString> c_library_texts(int code) {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QString english =
        plain ? QString::fromLocal8Bit(strerror_l(code, plain)) : QString::fromLocal8Bit(std::strerror(code));
    return {english, QString::fromLocal8Bit(std::strerror(code))};
}

// The reason of a failed open, write or commit: in the program's words where
// the kind of fault says enough or the C library's text is one the program
// knows, else the text Qt gives.
QString reason_of(const QFileDevice& file) {
    switch (file.error()) {
        case QFileDevice::ResourceError:
            return QCoreApplication::translate("relieflab::file_export", "на диске нет места");
        case QFileDevice::PermissionsError:
            return QCoreApplication::translate("relieflab::file_export", "нет права на запись");
        default: break;
    }
    const QString text = file.errorString().trimmed();
    for (const system_reason& r : system_reasons) {
        const auto [english, local] = c_library_texts(r.code);
        if (text.compare(english, Qt::CaseInsensitive) == 0 || text.compare(local, Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("relieflab::file_export", r.text);
    }
    return file.errorString();
}

// Writes to a file that is not a regular one (a device) where it is: a
// temporary file renamed over it would replace the device itself.
bool write_in_place(const QString& path, const QByteArray& bytes, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = reason_of(file);
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        reason = reason_of(file);
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        reason = reason_of(file);
        return false;
    }
    return true;
}

bool write_through_temporary(const QString& path, const QByteArray& bytes, QString& reason) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = reason_of(file);
        return false;
    }
    // commit() flushes what is still buffered, so a disk that fills up late
    // fails there; a failed write or commit removes the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        reason = reason_of(file);
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace

std::optional<export_target> ask_export_target(const QString& caption, const QString& name,
                                               const std::vector<file_type>& types) {
    if (types.empty()) return std::nullopt;
    QStringList filters;
    for (const file_type& t : types) filters << t.filter;
    const QString suggested =
        QDir(remembered_folder()).filePath(name + QLatin1Char('.') + types.front().extension);
    const auto choice = current_interaction().ask_save_path(caption, suggested, filters, filters.front());
    if (!choice || choice->path.isEmpty()) return std::nullopt;
    export_target target{choice->path, std::max(0, int(filters.indexOf(choice->filter)))};
    const QFileInfo chosen(target.path);
    if (chosen.suffix().isEmpty() && !chosen.exists())
        target.path += QLatin1Char('.') + types[std::size_t(target.type)].extension;
    return target;
}

std::optional<export_target> ask_table_target(const QString& name) {
    // Whatever its name, the file holds CSV: a bare name gets ".csv".
    const QString csv = QStringLiteral("csv");
    return ask_export_target(
        QCoreApplication::translate("relieflab::file_export", "Сохранить таблицу"), name,
        {{QCoreApplication::translate("relieflab::file_export", "Таблицы CSV (*.csv)"), csv},
         {QCoreApplication::translate("relieflab::file_export", "Все файлы (*)"), csv}});
}

std::optional<export_target> ask_picture_target(const QString& name) {
    return ask_export_target(QCoreApplication::translate("relieflab::file_export", "Сохранить рисунок"), name,
                             {{QCoreApplication::translate("relieflab::file_export", "Рисунки PNG (*.png)"),
                               QStringLiteral("png")}});
}

bool save_file(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    QString reason;
    const bool device = target.exists() && !target.isFile() && !target.isDir();
    const bool written =
        device ? write_in_place(path, bytes, reason) : write_through_temporary(path, bytes, reason);
    if (written) {
        QSettings().setValue(QLatin1String(folder_key), target.absolutePath());
        return true;
    }
    current_interaction().warn(
        QCoreApplication::translate("relieflab::file_export", "Не удалось сохранить файл «%1»:\n%2")
            .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

QByteArray csv_with_comments(std::string_view title, const run_settings& settings, bool with_method,
                             const std::function<void(std::ostream&)>& table) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
    write_problem_comments(out, title, settings, with_method, date.toStdString());
    table(out);
    return QByteArray::fromStdString(out.str());
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace relieflab
