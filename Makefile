# Ankora: make test | make run | make bench | make fuzz | make fuzz-paint | make fuzz-write | make windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz

.PHONY: setup test release run bench bench-pick bench-memory tsan fuzz fuzz-build fuzz-paint fuzz-write samples clean check-office \
	windows windows-installer test-windows

setup:
	./scripts/setup.sh

# A compiler cache when the machine has one (developers' machines; CI builds from scratch).
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

$(DEBUG_DIR)/CMakeCache.txt:
	cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DANKORA_SANITIZE=ON $(LAUNCHER)

$(RELEASE_DIR)/CMakeCache.txt:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DANKORA_TESTS=OFF -DANKORA_BENCH=ON $(LAUNCHER)

test: setup $(DEBUG_DIR)/CMakeCache.txt
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	cd $(DEBUG_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

release: setup $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: release
	$(RELEASE_DIR)/src/ankora samples/

bench: release
	$(RELEASE_DIR)/bench/ankora_bench
	$(RELEASE_DIR)/bench/ankora_view_bench
	$(RELEASE_DIR)/bench/ankora_browser_bench
	$(RELEASE_DIR)/bench/ankora_report_bench

# How often the automatic picking finds the bottom of simulated bolts (not a timing benchmark).
bench-pick: setup $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target ankora_pick_bench
	$(RELEASE_DIR)/bench/ankora_pick_bench

# The Word export's worker under ThreadSanitizer while the window opens files.
TSAN_DIR := build/tsan
tsan: setup
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DANKORA_TSAN=ON
	cmake --build $(TSAN_DIR) -j $(JOBS) --target word_tests
	cd $(TSAN_DIR) && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$(CURDIR)/tests/word/tsan.supp halt_on_error=1 second_deadlock_stack=1" ./tests/word/word_tests --gtest_filter='WordExport.*'

# Peak memory of the long jobs (1000-test reports and Word documents, a CLI run over 10,000 files).
bench-memory: release
	./scripts/measure-memory.sh $(RELEASE_DIR)

# Coverage-guided fuzzing (needs clang); FUZZ_SECONDS to change the run time.
# fuzz: the .mg reader; fuzz-paint: opening a file and painting every plot mode;
# fuzz-write: the project block written into a file and read back.
FUZZ_SECONDS ?= 60
fuzz-build: setup
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANKORA_FUZZ=ON -DANKORA_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_testfile_read fuzz_paint fuzz_info_block_write
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/corpus-paint $(FUZZ_DIR)/corpus-write
	cp -n samples/*.mg $(FUZZ_DIR)/corpus/ 2>/dev/null || true
	cp -n samples/*.mg $(FUZZ_DIR)/corpus-paint/ 2>/dev/null || true
	cp -n samples/*.mg $(FUZZ_DIR)/corpus-write/ 2>/dev/null || true

fuzz: fuzz-build
	$(FUZZ_DIR)/tests/fuzz/fuzz_testfile_read -max_total_time=$(FUZZ_SECONDS) -max_len=20000 -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus

fuzz-paint: fuzz-build
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/fuzz/lsan.supp $(FUZZ_DIR)/tests/fuzz/fuzz_paint -max_total_time=$(FUZZ_SECONDS) -max_len=20000 -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus-paint

fuzz-write: fuzz-build
	$(FUZZ_DIR)/tests/fuzz/fuzz_info_block_write -max_total_time=$(FUZZ_SECONDS) -max_len=20000 -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus-write

samples: release
	./scripts/make-samples.sh $(RELEASE_DIR)/tools/mgsynth

# Opens sample reports of libWordLibrary in LibreOffice and python-docx (not part of make test).
check-office:
	./scripts/setup-office.sh && ./scripts/check-office.sh

# The Windows release, cross-built with MinGW-w64 and tested under Wine (not part of make test).
# The first run installs the cross tools and builds Qt for Windows once (cached in ~/.cache/ankora).
windows:
	./scripts/windows.sh build

windows-installer: windows
	./scripts/windows.sh installer

test-windows:
	./scripts/windows.sh test

clean:
	rm -rf build
