#include "framework/UNavServicesDialogs.h"

#include "files/Files.h"
#include "framework/UModalScript.h"
#include "framework/UQtBridge.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include <filesystem>

namespace UNavServicesDialogs {

namespace {

// Shows folders and the files whose type the list accepts; hides AppleDouble sidecars.
class TypeFilter : public QSortFilterProxyModel {
public:
    explicit TypeFilter(const LFileTypeList& types) : mTypes(types) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* model = static_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex index = model->index(row, 0, parent);
        if (model->fileName(index).startsWith(QStringLiteral("._")))
            return false;
        if (model->isDir(index) || mTypes.IsEmpty())
            return true;
        FSSpec spec;
        FInfo info;
        return FSpFromPath(model->filePath(index).toStdString(), spec) == noErr
               && FSpGetFInfo(spec, info) == noErr && mTypes.Accepts(info.fdType);
    }

private:
    LFileTypeList mTypes;
};

bool Scripted() { return UModalScript::HasAnswers() || UModalScript::MustNotWait(); }

bool ToSpec(const QString& path, FSSpec& out)
{
    if (path.isEmpty())
        return false;
    const OSErr err = FSpFromPath(std::filesystem::path(path.toStdString()), out);
    return err == noErr || err == fnfErr;
}

QString Caption(const std::string& title, const std::string& message)
{
    return UQt::ToQString(!message.empty() ? message : title);
}

} // namespace

bool LFileChooser::AskChooseOneFile(const LFileTypeList& types, FSSpec& outFile)
{
    if (Scripted())
        return UModalScript::TakeFile(outFile);
    QFileDialog dialog(QApplication::activeWindow(), Caption(mTitle, mMessage));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new TypeFilter(types));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
           && ToSpec(dialog.selectedFiles().front(), outFile);
}

bool LFileChooser::AskChooseFolder(FSSpec& outFolder)
{
    if (Scripted())
        return UModalScript::TakeFile(outFolder);
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                             Caption(mTitle, mMessage));
    return ToSpec(folder, outFolder);
}

bool LFileDesignator::AskDesignateFile(std::string_view defaultName, FSSpec& outFile)
{
    mReplacing = false;
    bool chosen = false;
    if (Scripted()) {
        chosen = UModalScript::TakeFile(outFile);
    } else {
        // Qt asks whether to replace an existing file before it returns.
        const QString path = QFileDialog::getSaveFileName(
            QApplication::activeWindow(), Caption(mTitle, mMessage), UQt::ToQString(defaultName));
        chosen = ToSpec(path, outFile);
    }
    if (chosen) {
        const std::optional<std::filesystem::path> path = FSpGetPath(outFile);
        std::error_code ec;
        mReplacing = path && std::filesystem::exists(*path, ec);
    }
    return chosen;
}

} // namespace UNavServicesDialogs
