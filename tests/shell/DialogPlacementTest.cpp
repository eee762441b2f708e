// Dialogs open sized to their content and centred on their window, whole on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "DialogPlacement.h"

namespace {

TEST(DialogPlacement, CentredOnTheOwnerAndKeptOnTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QSize content;
        QRect owner;
        QRect expected;
    } cases[] = {
        {"centred on its window", {400, 200}, {100, 100, 800, 600}, {300, 300, 400, 200}},
        {"no window: centred on the screen", {400, 200}, {}, {760, 440, 400, 200}},
        {"window near the right edge: pushed in", {400, 200}, {1700, 100, 200, 200}, {1520, 100, 400, 200}},
        {"window partly off the top-left: pushed in", {400, 200}, {-300, -300, 200, 200}, {0, 0, 400, 200}},
        {"larger than the screen: the screen's size", {2500, 1500}, {100, 100, 800, 600}, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacedDialogGeometry(c.content, c.owner, screen), c.expected) << c.name;
}

TEST(DialogPlacement, ADialogOpensAtItsContentsSizeOnItsWindow) {
    std::unique_ptr<QObject> filter(InstallDialogPlacement(*qApp));
    QWidget owner;
    owner.setGeometry(40, 30, 320, 220);  // whole on the smallest screen, also at twice the scale
    owner.show();

    QDialog dialog(&owner);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("A question with a few words"));
    dialog.resize(1600, 1000);  // oversized by its maker
    dialog.show();

    EXPECT_EQ(dialog.size(), dialog.sizeHint().expandedTo(dialog.minimumSizeHint()));
    EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - owner.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - owner.frameGeometry().center().y()), 1);

    // Placed once: where the user moves it, it stays.
    dialog.hide();
    dialog.move(10, 10);
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(10, 10));
}

}  // namespace
