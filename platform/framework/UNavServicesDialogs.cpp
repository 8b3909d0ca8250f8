/*
 * Runs the open, folder and save dialogs and remembers, for each preference key, the folder last
 * chosen in. The Ask calls share one path: take a scripted answer or run a Qt dialog, turn the
 * selected path into an FSSpec with ToSpec, and on success record its folder with RememberFolder.
 * The folders live in one process-wide map, which StartFolder and the folder chooser read back
 * through LastFolder. SetLastFolders replaces that map whole, so saved folders belong in it before
 * the first dialog runs; later they would wipe out newer choices.
 */
#include "framework/UNavServicesDialogs.h"

#include "files/Files.h"
#include "framework/UModalScript.h"
#include "framework/UQtBridge.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

#include <filesystem>
#include <optional>

namespace UNavServicesDialogs {

namespace {

// Shows folders and the files whose type the list accepts; hides AppleDouble sidecars.
class TypeFilter : public QSortFilterProxyModel {
public:
    explicit TypeFilter(const LFileTypeList& types) : mTypes(types) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // The cast holds because QFileDialog sets its own QFileSystemModel as the source of the
        // proxy it is given.
        const auto* model = static_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex index = model->index(row, 0, parent);
        if (model->fileName(index).startsWith(QStringLiteral("._")))
            return false;
        // Folders pass whatever the types, or the user could not browse into them. An empty list
        // accepts each file without reading its type.
        if (model->isDir(index) || mTypes.IsEmpty())
            return true;
        FSSpec spec;
        FInfo info;
        // The order matters: the spec must be filled before its info is read, and the info before
        // its type is tested. A file that fails either step is hidden.
        return FSpFromPath(model->filePath(index).toStdString(), spec) == noErr
               && FSpGetFInfo(spec, info) == noErr && mTypes.Accepts(info.fdType);
    }

private:
    LFileTypeList mTypes;
};

// Also true with no screen and an empty queue; TakeFile then throws and no dialog opens.
bool Scripted() { return UModalScript::HasAnswers() || UModalScript::MustNotWait(); }

bool ToSpec(const QString& path, FSSpec& out)
{
    if (path.isEmpty())
        return false;
    const OSErr err = FSpFromPath(std::filesystem::path(path.toStdString()), out);
    // A file about to be saved need not exist yet, so fnfErr counts as success. Any other error is
    // treated like a cancel.
    return err == noErr || err == fnfErr;
}

QString Caption(const std::string& title, const std::string& message)
{
    return UQt::ToQString(!message.empty() ? message : title);
}

FolderMap& LastFolders()
{
    static FolderMap folders;
    return folders;
}

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    // A relative path would depend on the working folder, so it is refused. The error_code form
    // makes a missing or unreadable folder answer false instead of throwing.
    return path.is_absolute() && std::filesystem::is_directory(path, ec);
}

std::optional<std::filesystem::path> LastFolder(OSType key)
{
    const auto it = LastFolders().find(key);
    if (key == 0 || it == LastFolders().end())
        return std::nullopt;
    const std::filesystem::path folder(it->second);
    // A folder that has gone is passed over but stays in the map, so it is used again once it is
    // back.
    return IsFolder(folder) ? std::optional(folder) : std::nullopt;
}

// The folder a chosen item lies in (a folder chooser's own choice) becomes the key's.
void RememberFolder(OSType key, const FSSpec& chosen, bool chosenIsFolder)
{
    if (key == 0)
        return;
    const std::optional<std::filesystem::path> path = FSpGetPath(chosen);
    if (!path)
        return;
    // Choosing the file /a/Maps/x stores /a/Maps; choosing the folder /a/Maps in the folder
    // chooser stores /a/Maps itself.
    const std::filesystem::path folder = chosenIsFolder ? *path : path->parent_path();
    if (IsFolder(folder))
        LastFolders()[key] = folder.string();
}

QString ToQPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

} // namespace

FolderMap GetLastFolders() { return LastFolders(); }

// Paths are not checked here but each time LastFolder reads one.
void SetLastFolders(FolderMap folders) { LastFolders() = std::move(folders); }

std::filesystem::path StartFolder(OSType preferenceKey)
{
    if (auto folder = LastFolder(preferenceKey))
        return *folder;
    const std::filesystem::path pictures(
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString());
    if (IsFolder(pictures))
        return pictures;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
}

bool LFileChooser::AskChooseOneFile(const LFileTypeList& types, FSSpec& outFile)
{
    bool chosen = false;
    if (Scripted()) {
        chosen = UModalScript::TakeFile(outFile);
    } else {
        QFileDialog dialog(UQt::DialogParent(), Caption(mTitle, mMessage),
                           ToQPath(StartFolder(mPreferenceKey)));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The proxy model below works only in Qt's own dialog, not in the system's.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new TypeFilter(types));
        chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                 && ToSpec(dialog.selectedFiles().front(), outFile);
    }
    // Scripted choices are remembered too, so they move the next start folder just as a person's
    // would.
    if (chosen)
        RememberFolder(mPreferenceKey, outFile, false);
    return chosen;
}

bool LFileChooser::AskChooseFolder(FSSpec& outFolder)
{
    bool chosen = false;
    if (Scripted()) {
        chosen = UModalScript::TakeFile(outFolder);
    } else {
        QFileDialog dialog(UQt::DialogParent(), Caption(mTitle, mMessage));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Beside the last folder, so that it or one next to it is one click away.
        if (const std::optional<std::filesystem::path> last = LastFolder(mPreferenceKey);
            last && last->has_parent_path() && last->parent_path() != *last) {
            // With /a/Maps remembered, this opens /a with Maps selected. The directory is set
            // first because only the bare name is given to selectFile. The root folder is its own
            // parent and so takes the other branch.
            dialog.setDirectory(ToQPath(last->parent_path()));
            dialog.selectFile(ToQPath(last->filename()));
        } else {
            dialog.setDirectory(ToQPath(StartFolder(mPreferenceKey)));
        }
        chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                 && ToSpec(dialog.selectedFiles().front(), outFolder);
    }
    if (chosen)
        RememberFolder(mPreferenceKey, outFolder, true);
    return chosen;
}

bool LFileDesignator::AskDesignateFile(std::string_view defaultName, FSSpec& outFile)
{
    // Cleared first, so that a cancel does not leave the result of an earlier call.
    mReplacing = false;
    bool chosen = false;
    if (Scripted()) {
        chosen = UModalScript::TakeFile(outFile);
    } else {
        // Qt asks whether to replace an existing file before it returns.
        const QString start = ToQPath(StartFolder(mPreferenceKey) / std::string(defaultName));
        // Returns an empty string on cancel, which ToSpec turns into false.
        const QString path = QFileDialog::getSaveFileName(UQt::DialogParent(),
                                                          Caption(mTitle, mMessage), start);
        chosen = ToSpec(path, outFile);
    }
    if (chosen) {
        RememberFolder(mPreferenceKey, outFile, false);
        const std::optional<std::filesystem::path> path = FSpGetPath(outFile);
        std::error_code ec;
        // Once a choice is made, a file already at that path means the replacement was agreed to,
        // by the user in Qt's dialog or by the script.
        mReplacing = path && std::filesystem::exists(*path, ec);
    }
    return chosen;
}

} // namespace UNavServicesDialogs
