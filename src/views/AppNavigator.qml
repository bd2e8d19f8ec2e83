import QtQuick
import QtQuick.Controls
import GuestScreen

// The root navigator. Pages fade in and out; a page asked to slide (the debug screen) comes in
// from the right over the page below, which gives way to the left, and goes back out to the
// right. Each page leaves the way it came in.
StackView {
    id: root

    // Tests lengthen it to look at a transition half-way.
    property int transitionDuration: 300
    // Whether the running (or next) transition slides.
    property bool sliding: false
    // How each page above the first came in, the top one last: true when it slid.
    property var slidPages: []

    // The screens that code without a view opens, by their type names.
    readonly property var screens: ({
        "ScreenDebug": screenDebug,
        "ScreenDebugData": screenDebugData,
        "ScreenLogs": screenLogs
    })

    readonly property Transition fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.transitionDuration }
    }
    readonly property Transition fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.transitionDuration }
    }
    readonly property Transition slideInFromRight: Transition {
        NumberAnimation {
            property: "x"; from: root.width; to: 0
            duration: root.transitionDuration; easing.type: Easing.OutCubic
        }
    }
    readonly property Transition giveWayToLeft: Transition {
        NumberAnimation {
            property: "x"; from: 0; to: -root.width / 3
            duration: root.transitionDuration; easing.type: Easing.OutCubic
        }
    }
    readonly property Transition comeBackFromLeft: Transition {
        NumberAnimation {
            property: "x"; from: -root.width / 3; to: 0
            duration: root.transitionDuration; easing.type: Easing.OutCubic
        }
    }
    readonly property Transition slideOutToRight: Transition {
        NumberAnimation {
            property: "x"; from: 0; to: root.width
            duration: root.transitionDuration; easing.type: Easing.OutCubic
        }
    }

    pushEnter: sliding ? slideInFromRight : fadeIn
    pushExit: sliding ? giveWayToLeft : fadeOut
    popEnter: sliding ? comeBackFromLeft : fadeIn
    popExit: sliding ? slideOutToRight : fadeOut

    onDepthChanged: NavigatorKey.depth = depth

    Component { id: screenDebug; ScreenDebug {} }
    Component { id: screenDebugData; ScreenDebugData {} }
    Component { id: screenLogs; ScreenLogs {} }

    Connections {
        target: NavigatorKey

        function onPushRequested(requestId, screen, transition, properties) {
            const component = root.screens[screen]
            root.sliding = transition === NavigatorKey.Slide
            const page = component ? root.push(component, properties) : null
            if (!page) {
                console.error("AppNavigator: no screen", screen)
                NavigatorKey.routeClosed(requestId, undefined)
                return
            }
            root.slidPages.push(root.sliding)
            page.StackView.removed.connect(() => NavigatorKey.routeClosed(requestId, undefined))
        }

        function onPopRequested(result) {
            if (root.depth <= 1)
                return
            root.sliding = root.slidPages.pop()
            root.pop()
        }
    }
}
