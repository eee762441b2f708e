#pragma once

#include <QCoreApplication>
#include <QThread>

// One object of type T per thread, made at its first use in that thread. Qt's font engines belong to
// the thread that made them, so what holds raw fonts (the text metrics, the replay's sized fonts) is
// kept per thread: a document can be built on a worker while the viewer paints on the window's
// thread. A worker's object goes with its thread; the main thread's is kept to the end of the process,
// because its raw fonts must not outlive the application's font database, which goes first.
template <class T>
T& PerThread() {
    struct Holder {
        T* object = new T;
        bool keep = QCoreApplication::instance() == nullptr ||
                    QThread::currentThread() == QCoreApplication::instance()->thread();
        ~Holder() {
            if (!keep)
                delete object;
        }
    };
    thread_local Holder holder;
    return *holder.object;
}
