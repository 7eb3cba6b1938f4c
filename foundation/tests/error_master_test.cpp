/*
 * Checks how a pair of facility and code becomes message text, which interface answers for a
 * facility, and what is kept when an error is reported. The registry of interfaces and the report
 * mode are shared by the whole program, so a test that changes them has to put them back before
 * its own objects go away. Probe_EI takes the place of a real facility and counts releases in an
 * int that belongs to the test. One test stops and restarts the foundation to see what the
 * shutdown releases and what a fresh start brings back.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/error_master.h"
#include "foundation/units.h"
#include "platform/errors.h"

using namespace foundation;

namespace {

// An interface with a chosen id and ranking that counts its releases.
class Probe_EI : public tError_Interface {
 public:
  // The counter is borrowed and has to outlive the probe, which writes to it on each Release.
  Probe_EI(int32_t id, int32_t version, int32_t revision, int* releases)
      : id_(id), version_(version), revision_(revision), releases_(releases) {}
  int32_t Get_Id() override { return id_; }
  const char* Get_Name() override { return "PROBE"; }
  const char* Get_Text(uint32_t code) override {
    // The text is kept in a member so that the returned pointer stays valid until the next call on
    // the same probe.
    text_ = "code " + std::to_string(code);
    return text_.c_str();
  }
  // Counts but does not delete, so a probe can live on the stack and can be looked at after its
  // release.
  void Release() override { ++*releases_; }
  int32_t Get_Version() override { return version_; }
  int32_t Get_Revision() override { return revision_; }

 private:
  int32_t id_, version_, revision_;
  int* releases_;
  std::string text_;
};

}  // namespace

TEST(ErrorMaster, InterfaceNamesAndRanking) {
  tDOS_EI dos;
  tWindows_EI windows;
  // On the heap, unlike the other two, because its Release frees the object.
  auto* run_time = new tMarlet_EI();
  struct Case {
    tError_Interface* ei;
    int32_t id;
    const char* name;
    int32_t version, revision;
  } cases[] = {
      {&windows, 0, "MS Windows", 40, 12},
      {&dos, 1, "MSDOS", 21, 12},
      {run_time, 2, "Tovrin RT", 100, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ei->Get_Id(), c.id);
    EXPECT_STREQ(c.ei->Get_Name(), c.name);
    EXPECT_EQ(c.ei->Get_Version(), c.version);
    EXPECT_EQ(c.ei->Get_Revision(), c.revision);
    EXPECT_EQ(c.ei->Get_Severity(7), 3);
  }
  run_time->Release();  // destroys itself

  // The base interface's answers.
  tError_Interface base;
  EXPECT_EQ(base.Get_Id(), -1);
  EXPECT_EQ(base.Get_Name(), nullptr);
  EXPECT_EQ(base.Get_Text(3), nullptr);
  // The odd start values prove that the call writes both outputs even when it has no text to
  // return.
  int32_t length = -5, second = -5;
  EXPECT_EQ(base.Get_Text_And_Length(3, &length, &second), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(second, 0);
  EXPECT_STREQ(dos.Get_Text_And_Length(2, &length, &second), "File not found");
  // The length leaves out the terminating zero: "File not found" has 14 characters.
  EXPECT_EQ(length, 14);
}

TEST(ErrorMaster, DosTexts) {
  tDOS_EI dos;
  // Codes may share a text, as 14 and 20 do. Codes without a text of their own get one with the
  // number in it, and 4000000000, which does not fit a signed 32-bit integer, shows that the
  // number is printed unsigned.
  struct Case {
    uint32_t code;
    const char* text;
  } cases[] = {
      {0, "Success"},
      {2, "File not found"},
      {14, "Unknown unit"},
      {20, "Unknown unit"},
      {37, "Unused error number 37"},
      {53, "Network name not found"},
      {67, "Network name not found"},
      {119, "Bad driver level for DOSDEVIOCTL "},
      {152, "Too many MUXWAITERS "},
      {163, "Uncetain media"},
      {216, "General Protection fault"},
      {217, "Unused error number 217"},
      {4000000000u, "Unused error number 4000000000"},
  };
  for (const Case& c : cases) EXPECT_STREQ(dos.Get_Text(c.code), c.text) << c.code;
}

TEST(ErrorMaster, MessageTexts) {
  // With SEVERITY_NONE the prefix depends on the interface: MSDOS and MS Windows have revision 12
  // and get "Error 2: ", while Tovrin RT has revision 10 and gets none. An explicit severity sets
  // the prefix itself, and an unknown one such as 9 adds nothing. Some run-time codes wrap a whole
  // DOS message under another number: 152 becomes DOS error 152 - 131 = 21.
  struct Case {
    TError_Pair pair;
    int32_t severity;
    std::string text;
  } cases[] = {
      {{1, 2}, SEVERITY_NONE, "Error 2: MSDOS - File not found"},
      {{1, 3}, SEVERITY_FATAL, "Fatal error 3: MSDOS - Path not found"},
      {{1, 0}, SEVERITY_SUCCESS, "Success0: MSDOS - Success"},
      {{1, 5}, SEVERITY_NOTIFICATION, "Notification 5: MSDOS - File access denied"},
      {{1, 5}, SEVERITY_WARNING, "Warning 5: MSDOS - File access denied"},
      {{1, 5}, 9, "MSDOS - File access denied"},
      {{2, 200}, SEVERITY_NONE, "Tovrin RT - Division by zero"},
      {{2, 152}, SEVERITY_NONE, "Tovrin RT - Error 21: MSDOS - Drive not ready"},
      {{2, 5}, SEVERITY_NONE, "Tovrin RT - Error 5: MSDOS - File access denied"},
      {{2, 0}, SEVERITY_NONE, "Tovrin RT - Success"},
      {{2, 232}, SEVERITY_NONE, "Tovrin RT - Fatal signal raised on a non-Tovrin thread"},
      {{2, 37}, SEVERITY_NONE, "Tovrin RT - Error 37: MSDOS - Unused error number 37"},
      {{7, 5}, SEVERITY_NONE, "Facility 7 - Error 5"},
      {{59, 4}, SEVERITY_ERROR, "Error 4: Facility 59 - Error 4"},
      {{0, 2}, SEVERITY_NONE, "Error 2: MS Windows - " + platform::error_text(2)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(Error_Message_Text(c.pair, c.severity)), c.text)
        << c.pair.Facility << "," << c.pair.Code;

  // The same texts as for facility 2 without a severity. The shift by 131 shows again in 150 to 19
  // and 161 to 30, but 162 has a text of its own and is not shifted.
  struct Run_Time_Case {
    uint32_t code;
    const char* text;
  } run_time[] = {
      {152, "Tovrin RT - Error 21: MSDOS - Drive not ready"},
      {5, "Tovrin RT - Error 5: MSDOS - File access denied"},
      {103, "Tovrin RT - File not open"},
      {150, "Tovrin RT - Error 19: MSDOS - Disk is write-protected"},
      {161, "Tovrin RT - Error 30: MSDOS - Device read fault"},
      {162, "Tovrin RT - Hardware failure"},
  };
  for (const Run_Time_Case& c : run_time) EXPECT_EQ(Run_Time_Error_Text(c.code), c.text);
}

TEST(ErrorMaster, LongMessagesAreCutToTheBuffer) {
  class Long_EI : public tError_Interface {
   public:
    int32_t Get_Id() override { return 40; }
    const char* Get_Name() override { return "LONG"; }
    const char* Get_Text(uint32_t) override {
      text_.assign(600, 'x');
      return text_.c_str();
    }
    std::string text_;
  } long_ei;
  // The master holds a plain pointer to this stack object, so it must be unregistered before the
  // test returns.
  ASSERT_TRUE(Register_Error_Interface(&long_ei));
  std::string text = Error_Message_Text({40, 1}, SEVERITY_NONE);
  // One byte of the buffer goes to the terminating zero. The prefix "Error 1: LONG - " takes 16
  // characters, and the cut falls in the run of x.
  EXPECT_EQ(text.size(), MASTER_MESSAGE_BUFFER_SIZE - 1);
  EXPECT_EQ(text.substr(0, 20), "Error 1: LONG - xxxx");
  EXPECT_TRUE(Unregister_Error_Interface(40));
}

TEST(ErrorMaster, RegistrationKeepsTheHigherRankedInterface) {
  int releases_a = 0, releases_b = 0;
  // The version is compared first and the revision only decides between equal versions, so 22.0
  // stays ahead of 21.99.
  struct Case {
    int32_t old_version, old_revision, new_version, new_revision;
    bool new_kept;
  } cases[] = {
      {21, 12, 21, 12, false},  // ties keep the old one
      {21, 12, 21, 11, false},
      {21, 12, 21, 13, true},
      {21, 12, 22, 0, true},
      {22, 0, 21, 99, false},
  };
  for (const Case& c : cases) {
    releases_a = releases_b = 0;
    Probe_EI old_ei(30, c.old_version, c.old_revision, &releases_a);
    Probe_EI new_ei(30, c.new_version, c.new_revision, &releases_b);
    ASSERT_TRUE(Register_Error_Interface(&old_ei));
    // The result tells whether the new interface was kept. A refused one is not released and stays
    // the caller's.
    EXPECT_EQ(Register_Error_Interface(&new_ei), c.new_kept);
    EXPECT_EQ(Find_Error_Interface(30), c.new_kept ? &new_ei : &old_ei);
    EXPECT_EQ(releases_a, c.new_kept ? 1 : 0);  // a displaced interface is released
    EXPECT_EQ(releases_b, 0);
    EXPECT_TRUE(Unregister_Error_Interface(30));
    EXPECT_EQ(releases_a + releases_b, c.new_kept ? 1 : 0);  // unregistering releases nothing
  }
  EXPECT_FALSE(Register_Error_Interface(nullptr));
  EXPECT_FALSE(Unregister_Error_Interface(30));
  EXPECT_EQ(std::string(Error_Message_Text({30, 1}, SEVERITY_NONE)), "Facility 30 - Error 1");
}

TEST(ErrorMaster, AReplacedDosInterfaceIsReleasedAtTheEnd) {
  int releases = 0;
  // Version 22 outranks the built-in 21.12. Since Release only counts, the test still owns the
  // object and deletes it at the end.
  auto* better_dos = new Probe_EI(1, 22, 0, &releases);
  ASSERT_TRUE(Register_Error_Interface(better_dos));
  // Its revision is below 12, so no severity of its own is added.
  EXPECT_EQ(std::string(Error_Message_Text({1, 4}, SEVERITY_NONE)), "PROBE - code 4");

  Foundation_Stop();  // the start-up unit ends first, then the master
  EXPECT_FALSE(ErrMastr_Active());
  EXPECT_EQ(releases, 1);
  // Inactive: nothing registers and every message is the plain form.
  int other = 0;
  Probe_EI probe(31, 1, 1, &other);
  EXPECT_FALSE(Register_Error_Interface(&probe));
  EXPECT_FALSE(Unregister_Error_Interface(1));
  EXPECT_EQ(std::string(Error_Message_Text({1, 2}, SEVERITY_NONE)), "Facility 1 - Error 2");

  // Later tests need the built-in interfaces, so the foundation must run again before this one
  // ends.
  Foundation_Start();
  EXPECT_TRUE(ErrMastr_Active());
  EXPECT_EQ(std::string(Error_Message_Text({1, 2}, SEVERITY_NONE)),
            "Error 2: MSDOS - File not found");
  EXPECT_NE(Find_Error_Interface(EI_RUN_TIME), nullptr);
  // Only possible after the stop, because until then the master still held the pointer.
  delete better_dos;
}

TEST(ErrorMaster, ReportModes) {
  Set_Report_Mode(REPORT_RECORD);
  Report_Error({59, 4}, "ignored", SEVERITY_ERROR);
  int32_t severity = 0;
  EXPECT_EQ(Last_Reported_Error(&severity), (TError_Pair{59, 4}));
  EXPECT_EQ(severity, SEVERITY_ERROR);

  Set_Report_Mode(REPORT_NONE);
  Report_Error({1, 2}, "", SEVERITY_WARNING);
  // REPORT_NONE drops the report altogether, so the pair from before is still the last one.
  EXPECT_EQ(Last_Reported_Error(&severity), (TError_Pair{59, 4}));

  Set_Report_Mode(REPORT_SHOW);  // headless message box in tests
  Report_Error({1, 3}, "while reading", SEVERITY_WARNING);
  // Showing an error also records it.
  EXPECT_EQ(Last_Reported_Error(&severity), (TError_Pair{1, 3}));
  EXPECT_EQ(severity, SEVERITY_WARNING);
  // The mode outlives the test, and under REPORT_NONE a later check of the last error would see an
  // old pair.
  Set_Report_Mode(REPORT_RECORD);
}
