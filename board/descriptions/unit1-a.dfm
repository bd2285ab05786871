object Form1: TForm1
  Left = 344
  Top = 50
  Caption = 'Тут ви можете позначити автора'
  ClientHeight = 553
  ClientWidth = 518
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 518
    Height = 553
    Align = alClient
    Picture.Data = {'TJPEGImage' @'../../assets/P0.jpg'}
    Stretch = True
  end
  object Image2: TImage
    Left = 296
    Top = 72
    Width = 57
    Height = 57
    Picture.Data = {'TJPEGImage' @'../../assets/P1.jpg'}
    Stretch = True
    OnClick = Image2Click
  end
  object Image3: TImage
    Left = 128
    Top = 208
    Width = 65
    Height = 65
    Picture.Data = {'TJPEGImage' @'../../assets/P2.jpg'}
    Stretch = True
    OnClick = Image3Click
  end
  object Image4: TImage
    Left = 312
    Top = 352
    Width = 65
    Height = 105
    Picture.Data = {'TJPEGImage' @'../../assets/P3.jpg'}
    Stretch = True
    OnClick = Image4Click
  end
  object Image5: TImage
    Left = 152
    Top = 72
    Width = 65
    Height = 57
    Picture.Data = {'TJPEGImage' @'../../assets/P4.jpg'}
    Stretch = True
    OnClick = Image5Click
  end
  object Image6: TImage
    Left = 144
    Top = 328
    Width = 73
    Height = 81
    Picture.Data = {'TJPEGImage' @'../../assets/P5.jpg'}
    Stretch = True
    OnClick = Image6Click
  end
  object Label1: TLabel
    Left = 32
    Top = 0
    Width = 11
    Height = 37
    Color = clWhite
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clLime
    Font.Height = -32
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = False
    ParentFont = False
  end
end
