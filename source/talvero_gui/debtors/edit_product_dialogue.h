#pragma once
// The dialogue in which the user types a new product, changes one, or looks at one without
// changing it. Each change of a field is checked at once: the fields at fault take the error
// colour and "&Gem" stays inactive until the product may be saved. It never changes the book:
// its caller stores the product it accepted.

#include "talvero_engine/debtors/product_form.h"
#include "talvero_engine/records/product.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <optional>
#include <string>

class Fl_Button;

namespace valnor {

class Account_number_input_field;
class Any_input_field;
class Book;
class Label;

class Edit_product_dialogue : public Dialogue_window {
public:
  // The fields show the product (a default product for a new one). Only shown: the fields
  // are read-only and "Luk (Esc)" is the one button. The book must outlive the dialogue.
  Edit_product_dialogue(const Book& book, const std::string& title, const Product& product, bool show_only);

  // Checks the fields as they are: their texts in plain form, their colours, the account's
  // name, the VAT code the account brings, and whether "&Gem" is active. Answers whether the
  // product may be saved.
  bool check();
  // "&Gem": when the product may be saved, and the user confirms an account that is not an
  // income account, the product is accepted and the dialogue hides.
  void save();
  // "Fortryd (Esc)" and "Luk (Esc)": hides with nothing accepted, as the close control does.
  void cancel();

  // What "&Gem" accepted: the product to store, its uuid new for a new product. None after a
  // cancel or the close control.
  const std::optional<Product>& accepted() const { return accepted_; }

  Any_input_field& shortcut_field() const { return *genvej_; }
  Any_input_field& text_field() const { return *tekst_; }
  Any_input_field& price_field() const { return *enhedspris_; }
  Any_input_field& unit_field() const { return *enhed_; }
  Account_number_input_field& account_field() const { return *konto_; }
  Any_input_field& vat_code_field() const { return *momskode_; }
  const Label& account_name() const { return *account_name_; }
  // Null when only shown.
  Fl_Button* save_button() const { return save_button_; }

  // The first field takes the keys as the dialogue comes on screen.
  void show() override;

private:
  Product_form typed() const;
  // The check of the fields as they are, shown in them.
  Product_form_check show_checked();

  const Book& book_;
  const Product original_;
  const bool show_only_;
  Any_input_field* genvej_ = nullptr;
  Any_input_field* tekst_ = nullptr;
  Any_input_field* enhedspris_ = nullptr;
  Any_input_field* enhed_ = nullptr;
  Account_number_input_field* konto_ = nullptr;
  Any_input_field* momskode_ = nullptr;
  Label* account_name_ = nullptr;
  Fl_Button* save_button_ = nullptr;
  std::optional<Product> accepted_;
};

// Runs the dialogue modally and answers with the product to store: none when the user
// cancelled or closed the window, and always none when only shown.
std::optional<Product> run_edit_product_dialogue(const Book& book, const std::string& title, const Product& product,
                                                 bool show_only);

}  // namespace valnor
