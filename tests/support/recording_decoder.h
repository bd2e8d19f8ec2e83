/*
 * Adds the calling thread to a list under a mutex and then leaves the work to
 * `ImageDecoder::decode`, so that a test can ask afterwards where the decodings ran.
 */
#pragma once

#include <mutex>

#include <QList>
#include <QThread>

#include "support/libs/images/image_decoder.h"

// The product's decoder that notes the thread of every decoding.
class RecordingDecoder : public ImageDecoder
{
public:
    QImage decode(const QByteArray &bytes, QSize bounds = {}) const override
    {
        {
            std::lock_guard lock(m_mutex);
            m_threads.append(QThread::currentThread());
        }
        // Runs with the lock released, so decodings on several threads do not wait for each other
        // here.
        return ImageDecoder::decode(bytes, bounds);
    }

    QList<QThread *> threads() const
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    mutable std::mutex m_mutex;
    mutable QList<QThread *> m_threads;
};
