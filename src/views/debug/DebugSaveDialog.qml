import QtQuick
import QtQuick.Dialogs

// The platform's save-file dialog, proposing a file in the user's documents directory: what
// the viewers export is written only where staff chose in it, never to a typed-in path.
FileDialog {
    id: root

    // What to write once a file is chosen.
    property string text

    signal chosen(url file, string text)

    function ask(proposedFile, content) {
        root.text = content
        root.currentFolder = proposedFile.toString().replace(/\/[^/]*$/, "")
        root.selectedFile = proposedFile
        root.open()
    }

    objectName: "saveDialog"
    title: "Please select an output file:"
    fileMode: FileDialog.SaveFile
    onAccepted: root.chosen(root.selectedFile, root.text)
}
