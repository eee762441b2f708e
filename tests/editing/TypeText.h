#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types `text` into a widget one key at a time, any character (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
