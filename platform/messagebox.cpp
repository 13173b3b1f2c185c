#include "messagebox.h"

#include <QMessageBox>
#include <QWidget>

namespace qv {

namespace {
MessageBoxHandler& handlerSlot()
{
    static MessageBoxHandler h;
    return h;
}
} // namespace

void showMessageBox(QWidget* parent, const QString& title, const QString& text, MessageIcon icon)
{
    MessageRecord rec{title, text, icon};
    if (auto& h = handlerSlot()) {
        // Copy: the handler may replace itself while running.
        MessageBoxHandler local = h;
        local(parent, rec);
        return;
    }
    createMessageBox(parent, rec)->exec();
}

std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, const MessageRecord& record)
{
    // The box belongs to the window of the widget that raises it: as a child
    // of the widget itself it would take the widget's own style sheet, and a
    // field's coloured text would colour the box's text too. The window is
    // what the box is centred on and modal to in either case.
    auto box = std::make_unique<QMessageBox>(parent ? parent->window() : nullptr);
    box->setWindowTitle(record.title);
    box->setText(record.text);
    switch (record.icon) {
    case MessageIcon::Error: box->setIcon(QMessageBox::Critical); break;
    case MessageIcon::Warning: box->setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box->setIcon(QMessageBox::Information); break;
    }
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

MessageBoxRecorder::MessageBoxRecorder()
{
    previous_ = setMessageBoxHandler([this](QWidget*, const MessageRecord& r) {
        // Stored before the callback, so onShow already finds this box in records().
        records_.push_back(r);
        if (onShow_)
            onShow_(r);
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    setMessageBoxHandler(std::move(previous_));
}

} // namespace qv
