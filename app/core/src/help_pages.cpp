#include "app_core/help_pages.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "app_core/help.h"
#include "foundation/message_log.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace app_core {

namespace {

void log_line(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

bool plain_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

std::string in_folder(const std::string& folder, const std::string& file) {
  return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace

std::map<int32_t, std::string> Read_Help_Context_Map(const std::string& folder) {
  std::map<int32_t, std::string> pages;
  std::string text;
  if (!platform::read_whole_file(in_folder(folder, HELP_CONTEXT_MAP), text)) return pages;
  size_t start = 0;
  int line_number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t number_end = line.find_first_of(" \t", first);
    const size_t page_start = number_end == std::string::npos ? number_end : line.find_first_not_of(" \t", number_end);
    const size_t page_end = page_start == std::string::npos ? page_start : line.find_first_of(" \t", page_start);
    const std::string number = line.substr(first, number_end == std::string::npos ? std::string::npos : number_end - first);
    const std::string page = page_start == std::string::npos ? std::string() : line.substr(page_start, page_end - page_start);
    bool digits = !number.empty() && number.size() <= 9;
    for (char c : number) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    const bool rest_blank = page_end == std::string::npos || line.find_first_not_of(" \t", page_end) == std::string::npos;
    if (!digits || !plain_file_name(page) || !rest_blank) {
      log_line("Help context map line " + std::to_string(line_number) + " skipped: " + line);
      continue;
    }
    pages[std::stoi(number)] = page;
  }
  return pages;
}

std::string Help_Page_File(const std::string& folder, int32_t context) {
  const std::map<int32_t, std::string> pages = Read_Help_Context_Map(folder);
  const auto page = pages.find(context);
  if (page != pages.end() && platform::file_exists(in_folder(folder, page->second))) return in_folder(folder, page->second);
  log_line("No help page for help context " + std::to_string(context) + "; showing the contents");
  return in_folder(folder, HELP_CONTENTS_PAGE);
}

QString First_Paragraph(const QString& html) {
  static const QRegularExpression paragraph(QStringLiteral("<p(\\s[^>]*)?>(.*?)</p>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = paragraph.match(html);
  QTextDocument document;
  document.setHtml(match.hasMatch() ? match.captured(2) : html);
  return document.toPlainText().simplified();
}

QTextBrowser* Help_Browser() {
  static QPointer<QTextBrowser> browser;
  if (!browser) {
    browser = new QTextBrowser;
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setWindowTitle(QStringLiteral("Help"));
    browser->setOpenLinks(true);
    browser->resize(640, 480);
  }
  return browser;
}

void Show_Help_Page(const std::string& folder, int32_t context) {
  QTextBrowser* browser = Help_Browser();
  browser->setSearchPaths({QString::fromStdString(folder)});
  const std::string page = Help_Page_File(folder, context);
  browser->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
  browser->show();
  browser->raise();
  log_line("Help window shows " + page + ": " + browser->documentTitle().toStdString() + " (help context " +
           std::to_string(context) + ")");
}

QWidget* Show_Help_Popup(const std::string& folder, int32_t context, const QPoint& at) {
  static QPointer<QLabel> popup;
  std::string html;
  platform::read_whole_file(Help_Page_File(folder, context), html);
  if (!popup) {
    popup = new QLabel(nullptr, Qt::ToolTip);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWordWrap(true);
    popup->setMargin(6);
    popup->setMaximumWidth(360);
  }
  popup->setText(First_Paragraph(QString::fromStdString(html)));
  popup->adjustSize();
  popup->move(at);
  popup->show();
  return popup;
}

void Install_Help_Pages(const std::string& folder) {
  Register_Help_Viewer([folder](int32_t context, bool popup) {
    if (popup)
      Show_Help_Popup(folder, context, QCursor::pos());
    else
      Show_Help_Page(folder, context);
  });
}

std::string Program_Help_Folder() { return platform::resolve_path(Find_Help_Folder(HELP_CONTEXT_MAP)); }

}  // namespace app_core
