#pragma once
// Modal message boxes. Every box the system shows goes through showMessageBox,
// so that tests can put a recorder in place of the real, blocking dialog.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMessageBox;
class QWidget;

namespace qv {

enum class MessageIcon { Error, Warning, Information };

struct MessageRecord {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Error;
};

// Shows a modal box with one OK button and returns when it is closed.
void showMessageBox(
    QWidget* parent, const QString& title, const QString& text, MessageIcon icon = MessageIcon::Error);

// The box showMessageBox shows for parent, built but neither shown nor run,
// so that a test can look at it.
std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, const MessageRecord& record);

using MessageBoxHandler = std::function<void(QWidget* parent, const MessageRecord&)>;

// Replaces the real dialog; returns the previous handler (empty = real dialog).
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// Records every box shown during its lifetime instead of showing it.
// onShow runs while the "box is open", i.e. before showMessageBox returns,
// so a test can observe or act in that moment.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageRecord>& records() const { return records_; }
    std::size_t count() const { return records_.size(); }
    void clear() { records_.clear(); }
    void setOnShow(std::function<void(const MessageRecord&)> f) { onShow_ = std::move(f); }

private:
    std::vector<MessageRecord> records_;
    std::function<void(const MessageRecord&)> onShow_;
    MessageBoxHandler previous_;
};

} // namespace qv
