/*
 * Computes an MD5 digest through OpenSSL's EVP interface: the constructor starts a context with
 * the shared algorithm, update feeds bytes, and finish returns the 16 bytes and frees the context.
 * The OpenSSL state lives in the private Context, so the header needs none of its headers. Once
 * finish has run, context_ is empty and both update and finish throw std::logic_error.
 */
#include "platform/md5_digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace valnor::platform {

namespace {

// Fetched once: an implicit fetch on every initialisation would search the provider
// store again for each small digest.
const EVP_MD* md5_algorithm() {
  // A function-local static is initialised once, even when threads race to it; a failed fetch
  // stays null, and every constructor then throws.
  static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return algorithm;
}

[[noreturn]] void digest_failed() {
  throw std::runtime_error("MD5-beregningen mislykkedes i kryptobiblioteket");
}

}  // namespace

struct Md5_digest::Context {
  EVP_MD_CTX* handle = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(handle); }  // also wipes the intermediate state
};

Md5_digest::Md5_digest() : context_(std::make_unique<Context>()) {
  const EVP_MD* algorithm = md5_algorithm();
  if (context_->handle == nullptr || algorithm == nullptr) digest_failed();
  if (EVP_DigestInit_ex2(context_->handle, algorithm, nullptr) != 1) digest_failed();
}

Md5_digest::~Md5_digest() = default;
Md5_digest::Md5_digest(Md5_digest&&) noexcept = default;
Md5_digest& Md5_digest::operator=(Md5_digest&&) noexcept = default;

void Md5_digest::update(const void* data, std::size_t count) {
  if (!context_) throw std::logic_error("Md5_digest::update after finish");
  // Zero bytes return before the library is called.
  if (count == 0) return;
  if (EVP_DigestUpdate(context_->handle, data, count) != 1) digest_failed();
}

Md5_digest::Bytes Md5_digest::finish() {
  if (!context_) throw std::logic_error("Md5_digest::finish called twice");
  Bytes digest{};
  unsigned int length = 0;
  const bool done = EVP_DigestFinal_ex(context_->handle, digest.data(), &length) == 1;
  // The context is freed before the result is checked, so even a failed finish leaves the object
  // finished.
  context_.reset();
  if (!done || length != digest.size()) digest_failed();
  return digest;
}

}  // namespace valnor::platform
