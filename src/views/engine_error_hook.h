#pragma once

class QQmlEngine;
class QQmlError;

// Routes the QML engine's errors (type errors, failed bindings, missing components) to the log
// and the error reporting as unhandled errors. The one exception is the engine's echo of a
// network picture that failed: the image layer has logged that failure already, and a carousel
// that shows a broken picture would otherwise report it again at every turn, for good.
class EngineErrorHook
{
public:
    static void install(QQmlEngine &engine);
    // Whether `error` only repeats why a picture of the image cache failed, which the image
    // layer logged.
    static bool echoesLoggedPictureFailure(const QQmlError &error);
};
