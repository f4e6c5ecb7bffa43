#pragma once

// The rows a preparation walks for the detail band, one detail band per row. The main data
// source of a report is read through this; a test can give plain rows instead.
class TReportRows {
public:
  virtual ~TReportRows() = default;
  // Moves to the first row; false when there is none (a closed source has none).
  virtual bool First() = 0;
  virtual bool Eof() const = 0;
  virtual void Next() = 0;
};
