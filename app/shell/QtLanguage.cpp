/*
 * Keeps at most one Qt translator installed, held in a function-local static. ApplyQtLanguage
 * removes the previous translator before it loads and installs the one for the current locale
 * code.
 */
#include "QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "Global.h"

namespace {

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

QString CurrentLocaleCode() {
    const QString code = GetText("9010");
    // Text beginning with '#' counts as no code, which leaves Qt's locale and texts as they are.
    return code.startsWith('#') ? QString() : code.trimmed();
}

void ApplyQtLanguage() {
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    const QString code = CurrentLocaleCode();
    if (code.isEmpty())
        return;
    QLocale::setDefault(QLocale(code));
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(code), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        installed() = std::move(translator);
}
