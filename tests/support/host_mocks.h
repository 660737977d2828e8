#pragma once
// GoogleMock stand-ins for host objects, for tests about which host calls happen and how.
// They live in the reference framework like any host object: hand them to a texture with
// ReplaceReference and the framework deletes them (verifying their expectations) once the
// texture lets go.
#include <gmock/gmock.h>

#include "host/bitmap.h"
#include "host/paramblock.h"
#include "host/uvgen.h"

class MockUVGen : public UVGen {
 public:
  MOCK_METHOD(ColorA, SampleColor, (ShadingContext&, UVSampler*, int), (override));
  MOCK_METHOD(float, SampleMono, (ShadingContext&, UVSampler*, int), (override));
  MOCK_METHOD(Vector2, SampleGradient, (ShadingContext&, UVSampler*, int), (override));
  MOCK_METHOD(void, GetBumpVectors, (ShadingContext&, Vector3*), (override));
  MOCK_METHOD(unsigned int, Requirements, (int), (override));
  MOCK_METHOD(int, DisplayFlags, (), (override));
  MOCK_METHOD(void, PassThrough1, (DWORD), (override));
  MOCK_METHOD(int, PassThrough2, (), (override));
  MOCK_METHOD(void, PassThrough3, (DWORD), (override));
  MOCK_METHOD(void, UpdateCache, (TimeTick, Interval&), (override));
  MOCK_METHOD(void, ResetToDefaults, (), (override));
  MOCK_METHOD(EditorPanel*, CreatePanel, (HWND, MtlEditorParams*), (override));
};

class MockParamBlock : public IParamBlock {
 public:
  MOCK_METHOD(int, GetValue, (int, TimeTick, Color&, Interval&), (override));
  MOCK_METHOD(int, GetValue, (int, TimeTick, float&, Interval&), (override));
  MOCK_METHOD(int, SetValue, (int, TimeTick, Color&), (override));
  MOCK_METHOD(int, SetValue, (int, TimeTick, float), (override));
  MOCK_METHOD(void, ExchangeParameters, (int, int), (override));
  MOCK_METHOD(int, NumParams, (), (override));
  MOCK_METHOD(int, ParamType, (int), (override));
  MOCK_METHOD(void, SetKey, (int, TimeTick, const Color&), (override));
  MOCK_METHOD(void, SetKey, (int, TimeTick, float), (override));
  MOCK_METHOD(int, NumKeys, (int), (override));
  MOCK_METHOD(TimeTick, KeyTime, (int, int), (override));
  MOCK_METHOD(CStr, ParameterName, (int), (override));
  MOCK_METHOD(ParamDimension*, ParameterDimension, (int), (override));
};

class MockTextureMap : public TextureMap {
 public:
  MOCK_METHOD(ColorA, EvaluateColor, (ShadingContext&), (override));
  MOCK_METHOD(float, EvaluateMono, (ShadingContext&), (override));
  MOCK_METHOD(void, UpdateCache, (TimeTick, Interval&), (override));
};

class MockDisplayHandle : public DisplayHandle {
 public:
  MOCK_METHOD(DWORD_PTR, Value, (), (override));
  MOCK_METHOD(void, Delete, (), (override));
};

// Something that refers to one target and hears its messages, as a material would.
class MockDependent : public ReferenceTarget {
 public:
  int NumRefs() override { return 1; }
  ReferenceTarget* GetReference(int) override { return target; }
  void SetReference(int, ReferenceTarget* t) override { target = t; }
  MOCK_METHOD(RefResult, OnReferenceMessage, (Interval, ReferenceTarget*, PartID&, RefMessage),
              (override));
  MOCK_METHOD(SClass_ID, SuperClassCode, (), (override));

  ReferenceTarget* target = nullptr;
};
