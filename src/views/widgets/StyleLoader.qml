import QtQuick
import GuestScreen

// Loads the active style's own component (`basic`, `classic` or `modern`, as resolved URLs),
// handing it `properties`, and loads it anew when the style changes. The components are files,
// not inline components: Qt 6.4 cannot load a bound inline component.
Loader {
    id: root

    required property url basic
    required property url classic
    required property url modern
    property var properties: ({})

    readonly property url styleSource: {
        switch (ServiceOrvelDesign.designStyle) {
        case DesignStyle.Classic:
            return classic
        case DesignStyle.Modern:
            return modern
        default:
            return basic
        }
    }

    function show() {
        if (String(source) !== String(styleSource))
            setSource(styleSource, properties)
    }

    onStyleSourceChanged: show()
    Component.onCompleted: show()
}
