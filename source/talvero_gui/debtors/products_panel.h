#pragma once
// The products view ("Varer"): the book's products in the Danish order of their shortcuts.
// From it the user adds, shows, edits and deletes products through the product dialogue; the
// book stores each change at once. In a write-protected book nothing is edited or deleted.

#include "ui_toolkit/windows/panel.h"

#include <memory>
#include <string>

namespace valnor {

class Book;
class Product_rows;
class Products_table;
class View_host;

class Products_panel : public Panel {
public:
  // Opens on the product the host's contexts remember (the first row when none is).
  explicit Products_panel(View_host& host);
  // Remembers the first selected product for the next visit.
  ~Products_panel() override;

  // Reloads the list from the book, with the cursor on the product of this identity (the
  // first row when there is none) and the focus in the table, and remembers it.
  void update(const std::string& focus_uuid);

  // "&Ny vare", "&Redigér vare", a double click, "Slet vare (DEL)": through the product
  // dialogue and the book; the book's refusals are shown and the list is reloaded.
  void new_product();
  void edit_product();
  void show_product();
  void delete_products();

  void print() override;
  void focus_when_shown() override;

  Products_table& table() const { return *table_; }

private:
  Book& book_;
  std::string& remembered_uuid_;
  const bool read_only_;
  // Replaced whole at every update; the table draws from it.
  std::unique_ptr<Product_rows> rows_;
  Products_table* table_ = nullptr;
};

}  // namespace valnor
