/*
 * Saves and restores window placement through IniParamInstance, in the section that SectionName
 * gives each form. Record binds that section and the ini file for reads and writes, while Number
 * and ReadsTrue read the stored text. Restores pass the rectangle they read through OnScreen.
 * RestoreWindow then hands it to Place, which sets the normal rectangle before reapplying any
 * minimised or maximised state. Every public method first passes the widget through
 * FormWidget::Require.
 */
#include "WinPlace.h"

#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <optional>

#include "FormWidget.h"
#include "IniParam.h"
#include "PlacementGeometry.h"

namespace {

constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kRestoreToMaximized = 2;  // flag: the minimised window goes back to maximised
constexpr int kNoPosition = -1;
// These are the states cleared before a new geometry or state is set; other state bits are kept.
constexpr Qt::WindowStates kShowStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

std::optional<int> Number(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Accepts any real number in int range and truncates it, e.g. "12.7" gives 12; text that does
    // not parse, or that is out of range, gives nothing.
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

class Record {
public:
    Record(QWidget* f, const QString& iniFile) : section_(WinPlace::SectionName(f)), file_(iniFile) {}

    QString Text(const char* key, const QString& fallback = QString()) const {
        return IniParamInstance().GetPrivateParam(section_, QString::fromLatin1(key), fallback, file_);
    }
    int Int(const char* key, int fallback) const {
        return Number(Text(key, QString::number(fallback))).value_or(fallback);
    }
    void Write(const QList<std::pair<QString, QString>>& items) const {
        IniParamInstance().SetPrivateParams(section_, items, file_);
    }

private:
    QString section_;
    QString file_;
};

std::pair<QString, QString> Item(const char* key, int value) {
    return {QString::fromLatin1(key), QString::number(value)};
}

bool ReadsTrue(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"Vrai", Qt::CaseInsensitive) == 0)
        return true;
    // Besides the two words, any number other than 0 is true; any other text is false.
    return Number(t).value_or(0) != 0;
}

// The rectangle of the normal window, the frame not included.
QRect NormalRect(const QWidget* f) {
    // A child window uses its current geometry. A top-level window uses normalGeometry, so a
    // maximised window still saves its normal rectangle, unless that rectangle is invalid.
    if (FormWidget::IsMdiChild(f))
        return f->geometry();
    const QRect normal = f->normalGeometry();
    return normal.isValid() ? normal : f->geometry();
}

QRect OnScreen(const QWidget* f, const QRect& rect) {
    return PlacementGeometry::KeepOnScreens(rect, FormWidget::Areas(f), FormWidget::Resizable(f));
}

// Puts the window in `state` (minimised, maximised or neither) with `normal` as its normal rectangle.
void Place(QWidget* f, const QRect& normal, Qt::WindowStates state) {
    const Qt::WindowStates others = f->windowState() & ~kShowStates;
    // The window leaves any show state first, so setGeometry applies to it in its normal state.
    if (f->windowState() & kShowStates)
        f->setWindowState(others);
    f->setGeometry(normal);
    if (state != Qt::WindowNoState)
        f->setWindowState(others | state);
}

// Changing a window's flags hides it and may lose its place: both are given back.
void StayOnTop(QWidget* f, bool onTop) {
    if (FormWidget::IsMdiChild(f) || f->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool shown = f->isVisible();
    const QRect where = f->geometry();
    f->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    f->setGeometry(where);
    if (shown)
        f->show();
}

}  // namespace

QString WinPlace::SectionName(const QWidget* f) {
    if (!f->objectName().isEmpty())
        return f->objectName();
    const auto* child = qobject_cast<const QMdiSubWindow*>(f);
    // A child window without a name falls back to the widget it holds, then to that widget's class
    // name when the widget is unnamed too.
    const QWidget* named = child && child->widget() ? child->widget() : f;
    return named->objectName().isEmpty() ? QString::fromLatin1(named->metaObject()->className())
                                         : named->objectName();
}

void WinPlace::SaveWindow(QWidget* f, const QString& sIniFileName) {
    FormWidget::Require(f);
    const Record record(f, sIniFileName);
    const Qt::WindowStates state = f->windowState();
    const bool minimized = state & Qt::WindowMinimized;
    // Full screen is saved as maximised; a window both minimised and maximised gets ShowCmd 2 with
    // Flags 2.
    const bool maximized = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const int showCmd = minimized ? kShowMinimized : maximized ? kShowMaximized : kShowNormal;

    QList<std::pair<QString, QString>> items = {
        Item("Flags", minimized && maximized ? kRestoreToMaximized : 0),
        Item("ShowCmd", showCmd),
        Item("MinX", kNoPosition),
        Item("MinY", kNoPosition),
        Item("MaxX", kNoPosition),
        Item("MaxY", kNoPosition),
    };
    // A child window that is not in its normal state leaves the Norm keys as they were in the
    // file.
    if (!(FormWidget::IsMdiChild(f) && showCmd != kShowNormal)) {
        const QRect normal = NormalRect(f);
        items +=
            {Item("NormG", normal.left()), Item("NormH", normal.top()),
             Item("NormD", normal.left() + normal.width()), Item("NormB", normal.top() + normal.height())};
    }
    record.Write(items);
}

void WinPlace::RestoreWindow(QWidget* f, const QString& sIniFileName) {
    FormWidget::Require(f);
    const Record record(f, sIniFileName);
    const int flags = record.Int("Flags", -1);
    // This is -1 only when Flags is absent or unreadable: nothing was saved, so the window is left
    // as it is.
    if (flags == -1)
        return;
    const int left = record.Int("NormG", 20);
    const int top = record.Int("NormH", 20);
    // The defaults give a 480 by 380 rectangle at 20, 20.
    QRect normal(left, top, record.Int("NormD", 500) - left, record.Int("NormB", 400) - top);
    if (normal.isEmpty() || !FormWidget::Resizable(f))
        normal.setSize(f->size());

    Qt::WindowStates state = Qt::WindowNoState;
    switch (record.Int("ShowCmd", kShowNormal)) {
        case kShowMinimized:
            state = Qt::WindowMinimized;
            // ShowCmd 2 with flag 2 gives both the minimised and the maximised state, as
            // SaveWindow found them.
            if (flags & kRestoreToMaximized)
                state |= Qt::WindowMaximized;
            break;
        case kShowMaximized:
            state = Qt::WindowMaximized;
            break;
        default:
            break;
    }
    Place(f, OnScreen(f, normal), state);
}

void WinPlace::StorePos(QWidget* f, const QString& sIniFileName) {
    FormWidget::Require(f);
    const bool maximized = f->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    QList<std::pair<QString, QString>> items;
    // Position and size are left out while the window is maximised, so the normal ones stored
    // before stay in the file.
    if (!maximized)
        items = {Item("X", f->x()), Item("Y", f->y()), Item("H", f->height()), Item("L", f->width())};
    items.append({QStringLiteral("Max"), maximized ? QStringLiteral("True") : QStringLiteral("False")});
    Record(f, sIniFileName).Write(items);
}

void WinPlace::RestorePos(QWidget* f, const QString& sIniFileName) {
    FormWidget::Require(f);
    const Record record(f, sIniFileName);
    const auto x = Number(record.Text("X"));
    const auto y = Number(record.Text("Y"));
    // The position needs both X and Y. The size needs both H and L positive and a resizable
    // window; otherwise the current size stays.
    if (x && y) {
        QSize size = f->size();
        const auto height = Number(record.Text("H"));
        const auto width = Number(record.Text("L"));
        if (FormWidget::Resizable(f) && height && width && *height > 0 && *width > 0)
            size = QSize(*width, *height);
        const QRect placed = OnScreen(f, QRect(QPoint(*x, *y), size));
        f->resize(placed.size());
        f->move(placed.topLeft());
    } else {
        CentrerEcran(f);
    }
    if (ReadsTrue(record.Text("Max", QStringLiteral("False"))))
        f->setWindowState((f->windowState() & ~kShowStates) | Qt::WindowMaximized);
}

void WinPlace::CentrerEcran(QWidget* f) {
    FormWidget::Require(f);
    QRect area;
    if (FormWidget::IsMdiChild(f))
        area = f->parentWidget()->rect();
    else if (f->screen())
        area = f->screen()->geometry();
    // Centred is given the frame size, so the whole frame, title bar included, is centred in the
    // area.
    f->move(PlacementGeometry::Centred(f->frameGeometry().size(), area));
}

void WinPlace::SetToTopmost(QWidget* f) {
    StayOnTop(FormWidget::Require(f), true);
}

void WinPlace::SetToNotTopmost(QWidget* f) {
    StayOnTop(FormWidget::Require(f), false);
}

WinPlace& WinPlaceInstance() {
    static WinPlace instance;
    return instance;
}
