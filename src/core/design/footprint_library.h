#pragma once
// Where footprints come from: KiCad footprint folders (.pretty, or folders holding them) and our
// macro folders, looked up by name ("Lib:Name" or "Name"), with a mapping file for names that
// differ. Footprints are read once and kept.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "design/footprint.h"

namespace tf {

class FootprintLibrary {
 public:
  // Indexes the folders (missing ones are skipped) and reads the mapping file, whose lines are
  // "netlist name = library name" ('#' starts a comment). Returns an error of the mapping file.
  Message Open(const std::vector<std::string>& folders, const std::string& mapFile = {});

  // The footprint called `name` (after mapping), read on first use; nullptr when no library has
  // it or its file cannot be read (then `error` says why).
  const Footprint* Find(const std::string& name, Message* error = nullptr);
  // The file `name` resolves to, empty when none.
  std::string PathOf(const std::string& name) const;

 private:
  void Index(const std::string& folder);
  void Add(const std::string& lib, const std::string& name, const std::string& path);

  std::unordered_map<std::string, std::string> qualified_;  // "Lib:Name" -> file
  std::unordered_map<std::string, std::string> plain_;      // "Name" -> first file of that name
  std::unordered_map<std::string, std::string> map_;
  std::unordered_map<std::string, std::unique_ptr<Footprint>> loaded_;  // by file
};

// Reads a mapping file; empty message on success.
Message ReadFootprintMap(const std::string& path, std::unordered_map<std::string, std::string>& map);

}  // namespace tf
