#include "dialogs/file_export.h"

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
#include <locale>
#include <sstream>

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

// Writes to a file that is not a regular one (a device) where it is: a
// temporary file renamed over it would replace the device itself.
bool write_in_place(const QString& path, const QByteArray& bytes, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        reason = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool write_through_temporary(const QString& path, const QByteArray& bytes, QString& reason) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    // commit() flushes what is still buffered, so a disk that fills up late
    // fails there; a failed write or commit removes the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        reason = file.errorString();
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
