#pragma once

#include <QWidget>

class PreviewDocument;

// The page shown by the viewer (imgPage): draws one stored page of the document at whatever size the
// viewer gives it, by replaying its drawing operations (nothing is kept as a bitmap). A thin border
// frames the sheet; a double click asks for the zoom toggle.
class PageImage : public QWidget {
    Q_OBJECT

public:
    explicit PageImage(QWidget* parent = nullptr);

    void SetPage(const PreviewDocument* document, int index);
    int PageIndex() const { return index_; }

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const PreviewDocument* document_ = nullptr;
    int index_ = 0;
};
