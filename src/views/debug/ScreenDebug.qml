pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import GuestScreen

// The staff's debug screen: design style and theme, the configuration source, slowed
// requests, the log file and the logs viewer, and the pairing reset.
Rectangle {
    id: root

    readonly property color accent: "#F44336"

    color: "#212121"

    ScreenDebugController {
        id: debug
    }

    component RedButton: Button {
        id: button

        flat: true
        contentItem: Text {
            textFormat: Text.PlainText
            text: button.text
            color: "#F44336"
            font.pixelSize: 20
        }
    }

    component DebugLabel: Text {
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 18
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content

            y: 20
            width: parent.width
            spacing: 16

            Rectangle {
                objectName: "debugBack"
                x: 16
                width: 56
                height: 56
                radius: 28
                color: Qt.rgba(1, 1, 1, 0.1)

                WidgetAppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/arrow_back.32.svg"
                    hasColor: true
                    color: "white"
                    onTapped: debug.back()
                }
            }

            RedButton {
                objectName: "openLogs"
                x: 16
                text: "Логи"
                onClicked: debug.openLogs()
            }

            DebugSection {
                title: "Конфиг"

                DebugLabel { text: "Current preset: " + debug.currentPreset }

                Flow {
                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: ["Default", "basic", "classic", "modern"]

                        DebugChip {
                            required property string modelData

                            text: modelData
                            fillColor: debug.presetChip === modelData ? root.accent : "transparent"
                            onTapped: debug.setPreset(modelData)
                        }
                    }
                }

                DebugLabel { text: "Current theme: " + debug.currentTheme }

                Flow {
                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: ["Default", "light", "dark"]

                        DebugChip {
                            required property string modelData

                            text: modelData
                            fillColor: debug.themeChip === modelData ? root.accent : "transparent"
                            onTapped: debug.setTheme(modelData)
                        }
                    }
                }

                DebugSwitch {
                    text: "Использовать стандартный конфиг"
                    checked: ServiceOrvelDebug.useDefaultConfig
                    onToggled: debug.setUseDefaultConfig(checked)
                }

                Column {
                    width: parent.width
                    spacing: 12
                    visible: !ServiceOrvelDebug.useDefaultConfig

                    DebugLabel { text: "Url" }

                    TextArea {
                        id: urlField

                        objectName: "configUrl"
                        width: parent.width
                        wrapMode: TextEdit.WrapAnywhere
                        height: Math.min(Math.max(implicitHeight, 40), 5 * font.pixelSize * 1.5 + 16)
                        text: debug.storedUrl
                        font.pixelSize: 18
                        // Framed like the single-line fields, so staff see where to type.
                        background: Rectangle {
                            color: urlField.palette.base
                            border.color: urlField.activeFocus ? urlField.palette.highlight
                                                               : urlField.palette.mid
                        }
                    }

                    DebugLabel { text: "Secret" }

                    // The secret stays hidden on screen: the screen may be in a guest's view.
                    TextField {
                        id: secretField

                        objectName: "configSecret"
                        width: parent.width
                        echoMode: TextInput.Password
                        text: debug.storedSecret
                        font.pixelSize: 18
                    }

                    RedButton {
                        text: "Загрузить конфиг"
                        onClicked: debug.loadConfig(urlField.text, secretField.text)
                    }

                    RedButton {
                        text: "Использовать встроенный конфиг"
                        visible: debug.canUseBuiltInConfig
                        onClicked: {
                            urlField.text = ""
                            secretField.text = ""
                            debug.useBuiltInConfig()
                        }
                    }
                }
            }

            DebugSection {
                title: "Figma"

                WidgetDebugFigma {
                    objectName: "figmaSection"
                    width: parent.width
                }
            }

            DebugSection {
                title: "Замедление запросов"

                DebugSwitch {
                    text: "Замедлять запросы"
                    checked: ServiceOrvelDebug.slowRequests
                    onToggled: ServiceOrvelDebug.slowRequests = checked
                }

                DebugLabel { text: "url или его часть" }

                TextField {
                    width: parent.width
                    text: ServiceOrvelDebug.slowRequestsUrl
                    font.pixelSize: 18
                    onTextEdited: ServiceOrvelDebug.slowRequestsUrl = text
                }

                DebugLabel { text: "Миллисекунды (1сек = 1000мс)" }

                TextField {
                    width: parent.width
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: ServiceOrvelDebug.slowRequestsMs
                    font.pixelSize: 18
                    onTextEdited: ServiceOrvelDebug.slowRequestsMs = text
                }
            }

            DebugSection {
                title: "Разное"

                DebugSwitch {
                    objectName: "logsInFile"
                    text: "Сохранять логи в файл"
                    checked: ServiceOrvelDebug.savedLogsInFile
                    onToggled: debug.switchLogsInFile()
                }

                RedButton {
                    text: "Сбросить"
                    onClicked: debug.resetPairing()
                }
            }
        }
    }
}
