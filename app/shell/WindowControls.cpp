#include "WindowControls.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>

void SetBold(QWidget* control, qreal scale) {
    QFont font = control->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    control->setFont(font);
}

QLineEdit* NewPasswordBox(QWidget* parent, const QString& name) {
    auto* box = NewControl<QLineEdit>(parent, name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

void NewCancelOkButtons(QWidget* parent, QPushButton* (&buttons)[2], const std::function<void(int)>& click) {
    const int captions[2] = {12, 15};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = NewControl<QPushButton>(parent, QString("cmdBoutons_%1").arg(i), captions[i]);
        QObject::connect(buttons[i], &QPushButton::clicked, parent, [click, i] { click(i); });
    }
    buttons[1]->setDefault(true);
}
